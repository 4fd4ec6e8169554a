#pragma once
// SHA-256 of bytes fed piece by piece. libcrypto's uses the processor's SHA instructions:
// hashing every book costs a few percent of reading it.

#include <QByteArray>

#include <array>
#include <cstddef>
#include <memory>

struct evp_md_ctx_st;

class TSha256 {
public:
    using Digest = std::array<unsigned char, 32>;

    TSha256();
    ~TSha256();
    TSha256(const TSha256 &) = delete;
    TSha256 &operator=(const TSha256 &) = delete;

    void Add(const char *data, size_t n);
    // The digest; false when hashing failed.
    bool Finish(Digest &digest);
    // Lower-case hex; empty when hashing failed.
    QByteArray Hex();

private:
    struct Free {
        void operator()(evp_md_ctx_st *ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_ctx;
    bool m_good = false;
};
