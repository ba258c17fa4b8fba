// The block buffering of the SHA digests: bytes are gathered into blocks of N and handed to
// the digest's compression function by whole blocks, straight from the caller's buffer when
// they can; the last block is padded with 0x80, zeros and the message length in bits, big
// endian, over the last 8 (SHA-1, SHA-256) or 16 (SHA-384, SHA-512) bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorix::core {

template <std::size_t N>
class TamponBlocs {
public:
    // `compresser(const std::uint8_t* blocs, std::size_t nombre)`.
    template <class F>
    void ajouter(const std::uint8_t* data, std::size_t size, F&& compresser) {
        total_ += size;
        if (used_ > 0) {
            const std::size_t take = std::min(size, N - used_);
            std::memcpy(buf_.data() + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            if (used_ < N) return;
            compresser(buf_.data(), 1);
            used_ = 0;
        }
        if (size >= N) compresser(data, size / N);
        data += size / N * N;
        size %= N;
        if (size > 0) std::memcpy(buf_.data(), data, size);
        used_ = size;
    }

    // Pads and compresses the last block(s); `longueur` is 8 or 16 bytes of bit count (the
    // high half of a 16-byte count holds the top three bits of the byte count).
    template <class F>
    void completer(std::size_t longueur, F&& compresser) {
        const std::uint64_t bas = total_ << 3, haut = total_ >> 61;
        buf_[used_++] = 0x80;
        if (used_ > N - longueur) {
            std::memset(buf_.data() + used_, 0, N - used_);
            compresser(buf_.data(), 1);
            used_ = 0;
        }
        std::memset(buf_.data() + used_, 0, N - used_);
        for (int i = 0; i < 8; ++i) buf_[N - 8 + i] = std::uint8_t(bas >> (56 - 8 * i));
        if (longueur == 16)
            for (int i = 0; i < 8; ++i) buf_[N - 16 + i] = std::uint8_t(haut >> (56 - 8 * i));
        compresser(buf_.data(), 1);
    }

private:
    std::array<std::uint8_t, N> buf_{};
    std::size_t used_ = 0;
    std::uint64_t total_ = 0;  // bytes
};

}  // namespace quorix::core
