/*
 * Wraps a libcrypto EVP SHA-256 context. m_good starts as whether creating and initialising it
 * worked, and each later step runs only while it is still true, so any failure makes Finish return
 * false and Hex return empty.
 */
#include "globals/Sha256.h"

#include <openssl/evp.h>

void TSha256::Free::operator()(evp_md_ctx_st *ctx) const { EVP_MD_CTX_free(ctx); }

TSha256::TSha256() : m_ctx(EVP_MD_CTX_new())
{
    m_good = m_ctx && EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) == 1;
}

TSha256::~TSha256() = default;

void TSha256::Add(const char *data, size_t n) { m_good = m_good && EVP_DigestUpdate(m_ctx.get(), data, n) == 1; }

bool TSha256::Finish(Digest &digest)
{
    unsigned int size = 0;
    // The length written must be the 32 bytes of Digest.
    m_good = m_good && EVP_DigestFinal_ex(m_ctx.get(), digest.data(), &size) == 1 && size == digest.size();
    return m_good;
}

QByteArray TSha256::Hex()
{
    Digest digest{};
    if (!Finish(digest))
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex();
}
