#pragma once
// Shared by the video player and encoder sources; no FFmpeg types here.
#include <string>

namespace engine {

// FFmpeg's text for an error code.
std::string AvErrorText(int code);
// Keeps FFmpeg's own chatter (damaged-file warnings, encoder statistics) off the
// terminal; the player and encoder report what matters themselves.
void QuietFfmpegLog();
// Decoder threads: 0 lets the codec pick one per core.
constexpr int kDecodeThreads = 0;

}  // namespace engine
