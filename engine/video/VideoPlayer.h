#pragma once
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class AudioClip;
class RawImage;
class Texture2D;
struct VideoStream;  // the decoder's shared state (VideoPlayer.cpp)
struct VideoSound;

// Plays a video file: a worker thread decodes and converts the picture to RGBA,
// the main thread shows the frame that is due and feeds the sound into an
// AudioSource, so it goes through the mixer like every other sound.
//
// Prepare opens the file in the background; isPrepared turns true once the first
// picture is decoded. A file that is missing, unreadable or of no kind we can
// decode raises errorReceived with a message naming it and is never prepared.
class VideoPlayer : public Component {
public:
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    // false: when the decoder falls behind, the clock waits for the next picture
    // instead of dropping pictures to keep up (tests and captures want every one).
    bool skipOnDrop = true;
    // Sound: track 0 goes to this source (null: the sound is not played).
    Ref<AudioSource> targetAudioSource;
    bool audioTrackEnabled = true;
    // Where the picture is shown: a UI image (a full-screen one is the video's
    // screen), and/or a texture a material draws. Each new picture is copied in.
    Ref<RawImage> targetRawImage;
    std::shared_ptr<Texture2D> targetTexture;

    ~VideoPlayer() override;
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Opens url in the background; prepareCompleted or errorReceived follows.
    void Prepare();
    // Starts (preparing first if needed) or resumes.
    void Play();
    void Pause();
    // Stops, closes the file and forgets the picture; Play starts from the beginning.
    void Stop();

    void SetTargetAudioSource(uint16_t track, AudioSource* source);
    void EnableAudioTrack(uint16_t track, bool enabled);
    uint16_t audioTrackCount() const;

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_ && prepared_; }
    bool isPaused() const { return prepared_ && !playing_; }
    // Seconds into the video, and the index of the picture shown (-1 before the first).
    double time() const { return time_; }
    int64_t frame() const { return frameIndex_; }
    uint64_t frameCount() const;
    float frameRate() const;
    double length() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The last error message (empty when none).
    const std::string& lastError() const { return error_; }

    // The picture shown: width × height RGBA8, top row first, for a texture or a
    // full-screen quad. frameVersion changes whenever it does.
    const std::vector<uint8_t>& framePixels() const;
    // The texture the pictures go into when a screen is set (targetTexture, or one the
    // player makes for targetRawImage); null otherwise.
    const std::shared_ptr<Texture2D>& texture() const { return screen_; }
    uint64_t frameVersion() const { return frameVersion_; }

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*, const std::string&> errorReceived;
    // Raised when the end is reached (also at each wrap when looping).
    Event<VideoPlayer*> loopPointReached;
    // Raised on the main thread each time a new picture is shown.
    Event<VideoPlayer*> frameReady;

    // Decodes a file on the calling thread, every picture and its sound, keeping
    // nothing: what a file holds, or why it cannot be played (tools, fuzzing).
    struct ProbeResult {
        bool ok = false;
        std::string error;
        int width = 0, height = 0;
        int64_t pictures = 0, soundFrames = 0;
        double length = 0;
    };
    static ProbeResult Probe(const std::string& path, int64_t maxPictures = INT64_MAX);

    // Main-thread cost of the last Update in seconds (benchmarks).
    double lastUpdateSeconds() const { return lastUpdateSeconds_; }

private:
    void Close();
    void Fail(const std::string& message);
    void PumpSound(std::deque<VideoSound>& sounds);
    void ShowOnScreen();
    void OnPrepared();
    void Finish();

    std::shared_ptr<VideoStream> stream_;
    bool prepared_ = false;
    bool playing_ = false;
    bool playRequested_ = false;
    bool started_ = false;  // the clock runs from the frame after Play
    bool ended_ = false;
    // Seconds since play began (across loops), and where the current pass began.
    double clock_ = 0;
    double loopStart_ = 0;
    double time_ = 0;
    double shownClock_ = 0;  // the clock of the picture on screen
    int64_t frameIndex_ = -1;
    int width_ = 0, height_ = 0;
    int loopIndex_ = 0;
    std::vector<uint8_t> pixels_;
    // With a screen the picture lives in this texture; pixels_ then holds the buffer it
    // gave back, returned to the decoder on the next frame.
    std::shared_ptr<Texture2D> screen_;
    bool pictureOnScreen_ = false;
    uint64_t frameVersion_ = 0;
    std::string error_;
    double lastUpdateSeconds_ = 0;
    // Sound fed to the target source: a clip that grows at its end and is trimmed at
    // its start, and the video time its first sample belongs to.
    std::shared_ptr<AudioClip> audioClip_;
    double audioClipStart_ = 0;
    bool audioStarved_ = false;
};

}  // namespace engine
