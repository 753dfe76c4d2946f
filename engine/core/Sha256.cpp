/*
 * Computes SHA-256 digests from data fed in pieces. Update counts the bytes, tops up a partly
 * filled 64-byte buffer, passes whole blocks on and keeps the tail. Blocks runs them through the
 * CPU's SHA instructions or the portable Block, which both advance the same eight words in h_.
 * HexDigest sends its padding through Update as well and then prints those words, so an object
 * yields one digest and must not be fed afterwards.
 */
#include "engine/core/Sha256.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace engine {
namespace {
constexpr uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Shared by the whole process and read on each Blocks call, so a change also affects digests
// already under way.
bool g_portable = false;

#if defined(__x86_64__)
// The CPU's SHA extensions: several times the portable speed, so checking a pack at
// first start or after a download costs milliseconds, not tens of them.
bool HasShaExtensions() {
    // Asked once and remembered. SHA support alone is not enough: BlocksSha also uses an SSSE3
    // byte shuffle and an SSE4.1 blend, so the three bits must be set together.
    static const bool has = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        const bool sse41 = c & (1u << 19), ssse3 = c & (1u << 9);
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return sse41 && ssse3 && (b & (1u << 29));
    }();
    return has;
}

__attribute__((target("sha,sse4.1,ssse3"))) void BlocksSha(uint32_t* state, const uint8_t* p, size_t blocks) {
    // Reverses the bytes within each 32-bit word, because SHA-256 reads its message big-endian and
    // the CPU loads little-endian.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));       // DCBA
    __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));    // HGFE
    // The round instruction wants the state split as ABEF and CDGH, not in the order of h_, so the
    // words are rearranged here and put back after the last block.
    tmp = _mm_shuffle_epi32(tmp, 0xB1);                                           // CDAB
    s1 = _mm_shuffle_epi32(s1, 0x1B);                                             // EFGH
    __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);                                     // ABEF
    s1 = _mm_blend_epi16(s1, tmp, 0xF0);                                          // CDGH
    for (; blocks > 0; --blocks, p += 64) {
        const __m128i abef = s0, cdgh = s1;
        __m128i w[4];
        for (int i = 0; i < 16; ++i) {
            // A ring of four vectors holds the last 16 schedule words. At i = 4 this is w[0],
            // still holding words 0 to 3, which are replaced by words 16 to 19.
            __m128i& m = w[i & 3];
            if (i < 4) {
                m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), swap);
            } else {
                // w[i] from w[i-4..i-1]: the schedule four words at a time.
                __m128i t = _mm_sha256msg1_epu32(m, w[(i - 3) & 3]);
                // Adds the words seven places back. At i = 4 the pair holds words 8 to 15, and
                // shifting by one word picks 9 to 12, as needed for words 16 to 19.
                t = _mm_add_epi32(t, _mm_alignr_epi8(w[(i - 1) & 3], w[(i - 2) & 3], 4));
                m = _mm_sha256msg2_epu32(t, w[(i - 1) & 3]);
            }
            __m128i k = _mm_add_epi32(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(K + 4 * i)));
            s1 = _mm_sha256rnds2_epu32(s1, s0, k);
            // Each round instruction does two rounds with the low two words of k, so the high two
            // are moved down for the second.
            k = _mm_shuffle_epi32(k, 0x0E);
            s0 = _mm_sha256rnds2_epu32(s0, s1, k);
        }
        s0 = _mm_add_epi32(s0, abef);
        s1 = _mm_add_epi32(s1, cdgh);
    }
    tmp = _mm_shuffle_epi32(s0, 0x1B);        // FEBA
    s1 = _mm_shuffle_epi32(s1, 0xB1);         // DCHG
    s0 = _mm_blend_epi16(tmp, s1, 0xF0);      // DCBA
    s1 = _mm_alignr_epi8(s1, tmp, 8);         // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), s1);
}
#endif
}  // namespace

void Sha256::SetPortableOnly(bool portable) { g_portable = portable; }

void Sha256::Blocks(const uint8_t* p, size_t blocks) {
#if defined(__x86_64__)
    if (!g_portable && HasShaExtensions()) {
        BlocksSha(h_, p, blocks);
        return;
    }
#endif
    for (; blocks > 0; --blocks, p += 64) Block(p);
}

Sha256::Sha256() {
    const uint32_t init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(h_, init, sizeof h_);
}

void Sha256::Block(const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[i * 4]) << 24 | uint32_t(p[i * 4 + 1]) << 16 | uint32_t(p[i * 4 + 2]) << 8 | p[i * 4 + 3];
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    h_[0] += a; h_[1] += b; h_[2] += c; h_[3] += d; h_[4] += e; h_[5] += f; h_[6] += g; h_[7] += h;
}

void Sha256::Update(const void* data, size_t size) {
    auto* p = static_cast<const uint8_t*>(data);
    total_ += size;
    if (bufLen_) {
        // A partial block must be completed first to keep the bytes in order. With 60 bytes
        // buffered and 10 arriving, 4 complete the block and 6 end up in the buffer.
        size_t take = std::min(size, 64 - bufLen_);
        std::memcpy(buf_ + bufLen_, p, take);
        bufLen_ += take; p += take; size -= take;
        if (bufLen_ < 64) return;
        Blocks(buf_, 1);
        bufLen_ = 0;
    }
    Blocks(p, size / 64);
    p += size / 64 * 64;
    size %= 64;
    std::memcpy(buf_, p, size);
    bufLen_ = size;
}

std::string Sha256::HexDigest() {
    // Taken before the padding goes through Update, which would add its own bytes to total_.
    uint64_t bits = total_ * 8;
    uint8_t pad[72] = {0x80};
    // Pads so that the 8-byte length ends on a block boundary. With 3 bytes buffered, 53 + 8 fills
    // one block; with 56 there is no room left, so 64 + 8 runs into a second one and uses all 72
    // bytes of pad.
    size_t padLen = (bufLen_ < 56) ? 56 - bufLen_ : 120 - bufLen_;
    for (int i = 0; i < 8; ++i) pad[padLen + i] = uint8_t(bits >> (56 - 8 * i));
    Update(pad, padLen + 8);
    std::string out;
    char hex[9];
    for (uint32_t v : h_) {
        std::snprintf(hex, sizeof hex, "%08x", v);
        out += hex;
    }
    return out;
}

std::string Sha256::Hex(std::string_view data) {
    Sha256 s;
    s.Update(data.data(), data.size());
    return s.HexDigest();
}

std::string Sha256::HexOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    Sha256 s;
    std::vector<char> chunk(1 << 20);
    while (in) {
        // The last read usually comes up short and fails the stream, yet its bytes still count, so
        // gcount decides what is hashed.
        in.read(chunk.data(), std::streamsize(chunk.size()));
        if (in.gcount() > 0) s.Update(chunk.data(), size_t(in.gcount()));
    }
    return s.HexDigest();
}

}  // namespace engine
