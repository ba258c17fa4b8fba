#include "nombres.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorix::pdf::detail {

namespace {

constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

using U128 = unsigned __int128;

void appendDecimal(std::string& out, std::uint64_t v) {
    char buf[24];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    out.append(p, buf + sizeof buf);
}

// 128-bit division is slow: only the rare values beyond 64 bits take this path.
void appendDecimal(std::string& out, U128 v) {
    if (v <= UINT64_MAX) {
        appendDecimal(out, static_cast<std::uint64_t>(v));
        return;
    }
    char buf[48];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v);
    out.append(p, buf + sizeof buf);
}

}  // namespace

std::string integerText(double v) {
    std::string out;
    if (std::signbit(v) && v != 0) out.push_back('-');
    const double a = std::fabs(v);
    if (a < 1.8e19) {
        appendDecimal(out, static_cast<std::uint64_t>(a));
        return out;
    }
    // a = mant × 2^e with e > 0: shift in 128 bits while it fits, else go by exact halving of
    // the decimal string (numbers this large never appear in a document; stay exact anyway).
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    const std::uint64_t mant = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    if (e < 75) {
        appendDecimal(out, static_cast<U128>(mant) << e);
        return out;
    }
    // Decimal digits, least significant first, doubled e times.
    std::string digits;
    for (std::uint64_t m = mant; m; m /= 10) digits.push_back(static_cast<char>(m % 10));
    for (int i = 0; i < e; ++i) {
        int carry = 0;
        for (char& d : digits) {
            const int x = d * 2 + carry;
            d = static_cast<char>(x % 10);
            carry = x / 10;
        }
        if (carry) digits.push_back(static_cast<char>(carry));
    }
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) out.push_back(static_cast<char>('0' + *it));
    return out;
}

std::string toFixed(double v, int digits) {
    if (digits < 0) digits = 0;
    if (digits > 6) digits = 6;
    const bool negative = std::signbit(v);
    const double a = std::fabs(v);
    std::string out;
    if (a >= 9007199254740992.0) {  // 2^53: an integer
        out = integerText(v);
        if (digits) out += "." + std::string(static_cast<std::size_t>(digits), '0');
        return out;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0) {
        exponent = 1;  // subnormal
    } else {
        mant |= std::uint64_t{1} << 52;
    }
    const int e = exponent - 1075;  // a = mant × 2^e exactly
    const std::uint64_t scale = kPow10[digits];
    const U128 n = static_cast<U128>(mant) * scale;  // a × 10^digits × 2^-e, below 2^73
    U128 q;
    if (e >= 0) {
        q = n << e;  // e ≤ 0 here in practice: a < 2^53 with e ≥ 0 means a small integer
    } else {
        const int s = -e;
        if (s >= 127) {
            q = 0;  // far below half a unit of the last decimal
        } else {
            q = n >> s;
            const U128 rest = n - (q << s);
            const U128 half = static_cast<U128>(1) << (s - 1);
            if (rest >= half) q += 1;  // a tie goes away from zero
        }
    }
    if (negative) out.push_back('-');
    appendDecimal(out, static_cast<std::uint64_t>(q / scale));
    if (digits) {
        out.push_back('.');
        std::string frac;
        appendDecimal(frac, static_cast<std::uint64_t>(q % scale));
        out.append(static_cast<std::size_t>(digits) - frac.size(), '0');
        out += frac;
    }
    return out;
}

}  // namespace quorix::pdf::detail
