/*
 * Makes, reads and writes P-256 keys and uses them for ES256 signatures through OpenSSL. Both key
 * types load and save through the two PEM helpers, which take the matching OpenSSL call as a
 * parameter, and loading lets only P-256 keys through. Copies of a key object share one OpenSSL
 * key, freed with the last of them. OpenSSL handles signatures in DER form while callers see 64
 * fixed bytes, so signing and verifying each convert between the two.
 */
#include "runtime/EcKeys.h"

#include "runtime/Exceptions.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>

namespace rt {
namespace {

// 64 / 2 = 32 bytes, the width of r and of s.
constexpr std::size_t kHalf = EcPrivateKey::kSignatureSize / 2;

// Takes over the caller's reference. The deleter restores the type, since a void pointer could not
// be freed correctly on its own.
std::shared_ptr<void> Hold(EVP_PKEY* key) {
    return std::shared_ptr<void>(key, [](void* k) { EVP_PKEY_free(static_cast<EVP_PKEY*>(k)); });
}
EVP_PKEY* Raw(const std::shared_ptr<void>& key) { return static_cast<EVP_PKEY*>(key.get()); }

bool IsP256(EVP_PKEY* key) {
    char group[64] = {};
    size_t length = 0;
    // The key type is tested first, so the group is asked for only on an EC key. "prime256v1" is
    // OpenSSL's name for P-256.
    return EVP_PKEY_get_base_id(key) == EVP_PKEY_EC &&
           EVP_PKEY_get_group_name(key, group, sizeof group, &length) == 1 && std::strcmp(group, "prime256v1") == 0;
}

template <class Read> EVP_PKEY* ReadPem(std::string_view pem, Read read) {
    // The 16 KiB limit also keeps the size well within the int that the next call takes.
    if (pem.size() > 16 * 1024) return nullptr;
    // This BIO reads the caller's memory without copying it, so it must not outlive pem; it is
    // freed before the return.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return nullptr;
    EVP_PKEY* key = read(bio);
    BIO_free(bio);
    // An RSA key or one on another curve parses well enough, so it is freed here and reported as
    // null, just like unreadable text.
    if (key && !IsP256(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

template <class Write> std::string WritePem(EVP_PKEY* key, Write write) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || write(bio, key) != 1) {
        BIO_free(bio);
        throw InvalidOperationException("the key cannot be written");
    }
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer and has no terminator, so the text is copied by length
    // before the BIO is freed.
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

} // namespace

std::optional<EcPublicKey> EcPublicKey::FromPem(std::string_view pem) {
    EVP_PKEY* key = ReadPem(pem, [](BIO* bio) { return PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr); });
    if (!key) return std::nullopt;
    EcPublicKey result;
    result._key = Hold(key);
    return result;
}

std::string EcPublicKey::Pem() const {
    return WritePem(Raw(_key), [](BIO* bio, EVP_PKEY* key) { return PEM_write_bio_PUBKEY(bio, key); });
}

bool EcPublicKey::VerifyEs256(std::string_view data, std::string_view signature) const {
    // Must come first: the two reads below take 32 bytes each without looking at the size again.
    if (signature.size() != EcPrivateKey::kSignatureSize) return false;
    auto* bytes = reinterpret_cast<const unsigned char*>(signature.data());
    ECDSA_SIG* sig = ECDSA_SIG_new();
    BIGNUM* r = BN_bin2bn(bytes, kHalf, nullptr);
    BIGNUM* s = BN_bin2bn(bytes + kHalf, kHalf, nullptr);
    // On success sig owns r and s, and freeing it frees them. On failure they still belong to this
    // function, so all three are freed here.
    if (!sig || !r || !s || ECDSA_SIG_set0(sig, r, s) != 1) {
        BN_free(r);
        BN_free(s);
        ECDSA_SIG_free(sig);
        return false;
    }
    unsigned char* der = nullptr;
    // With der null OpenSSL allocates the output itself, which is why OPENSSL_free releases it
    // below.
    int derLength = i2d_ECDSA_SIG(sig, &der);
    ECDSA_SIG_free(sig);
    if (derLength <= 0) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Only a result of 1 means a match; a mismatch gives 0 and an error can be negative, which
    // would count as true in a plain test.
    bool valid = context && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, Raw(_key)) == 1 &&
                 EVP_DigestVerify(context, der, static_cast<size_t>(derLength),
                                  reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(context);
    OPENSSL_free(der);
    return valid;
}

EcPrivateKey EcPrivateKey::Generate() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) throw InvalidOperationException("a P-256 key cannot be made");
    EcPrivateKey result;
    result._key = Hold(key);
    return result;
}

std::optional<EcPrivateKey> EcPrivateKey::FromPem(std::string_view pem) {
    // Without a passphrase callback OpenSSL would ask for one on the terminal and wait: a
    // passphrase-protected key is refused like any other text that is no usable key.
    auto noPassphrase = [](char*, int, int, void*) { return -1; };
    EVP_PKEY* key = ReadPem(pem, [&](BIO* bio) { return PEM_read_bio_PrivateKey(bio, nullptr, noPassphrase, nullptr); });
    if (!key) return std::nullopt;
    EcPrivateKey result;
    result._key = Hold(key);
    return result;
}

std::string EcPrivateKey::Pem() const {
    return WritePem(Raw(_key), [](BIO* bio, EVP_PKEY* key) {
        return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

EcPublicKey EcPrivateKey::PublicKey() const {
    // Through its PEM form: the public half alone, never a handle that can sign.
    auto key = EcPublicKey::FromPem(
        WritePem(Raw(_key), [](BIO* bio, EVP_PKEY* k) { return PEM_write_bio_PUBKEY(bio, k); }));
    if (!key) throw InvalidOperationException("the public key cannot be read back");
    return *key;
}

std::string EcPrivateKey::SignEs256(std::string_view data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t derLength = 0;
    std::string der;
    // The first EVP_DigestSign has no output buffer and only reports the largest size the
    // signature may need.
    bool signedOk = context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, Raw(_key)) == 1 &&
                    EVP_DigestSign(context, nullptr, &derLength,
                                   reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    if (signedOk) {
        der.resize(derLength);
        // This call signs and sets derLength to the real length, which can be shorter than the
        // buffer.
        signedOk = EVP_DigestSign(context, reinterpret_cast<unsigned char*>(der.data()), &derLength,
                                  reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    }
    EVP_MD_CTX_free(context);
    if (!signedOk) throw InvalidOperationException("ES256 signing failed");
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    // Reads derLength bytes, not der.size(), because the string keeps its larger first size.
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(derLength));
    if (!sig) throw InvalidOperationException("ES256 signing failed");
    std::string raw(kSignatureSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    // Each number is padded on the left with zeros to 32 bytes, so an r of 31 bytes gets one
    // leading zero and s still starts at offset 32. A number that does not fit returns -1.
    bool fits = BN_bn2binpad(ECDSA_SIG_get0_r(sig), out, kHalf) == static_cast<int>(kHalf) &&
                BN_bn2binpad(ECDSA_SIG_get0_s(sig), out + kHalf, kHalf) == static_cast<int>(kHalf);
    // r and s were only borrowed from sig, so it is freed after both have been written out.
    ECDSA_SIG_free(sig);
    if (!fits) throw InvalidOperationException("ES256 signing failed");
    return raw;
}

} // namespace rt
