#include "engine/LoopbackCertificate.h"

#include "runtime/Exceptions.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace {

std::string Drain(BIO* bio) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

} // namespace

LoopbackCertificate LoopbackCertificate::Make(int validDays) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) throw rt::IOException("No key or certificate for the loopback host.");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(validDays) * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) throw rt::IOException("No certificate extension for the loopback host.");
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) throw rt::IOException("The loopback certificate was not signed.");
    BIO* certificate = BIO_new(BIO_s_mem());
    BIO* privateKey = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificate, cert.get());
    PEM_write_bio_PrivateKey(privateKey, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return {Drain(certificate), Drain(privateKey)};
}

LoopbackCertificate LoopbackCertificate::LoadOrMake(const std::filesystem::path& file) {
    auto read = [&]() -> std::optional<LoopbackCertificate> {
        std::ifstream in(file);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        auto all = text.str();
        auto keyAt = all.find("-----BEGIN PRIVATE KEY-----");
        if (keyAt == std::string::npos || all.find("-----BEGIN CERTIFICATE-----") != 0) return std::nullopt;
        return LoopbackCertificate{all.substr(0, keyAt), all.substr(keyAt)};
    };
    if (auto existing = read()) return *existing;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    auto made = Make();
    // Written whole beside its name, then linked into place: a second program making one at the same
    // time finds the name taken and reads the first one's.
    auto temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << made.certificatePem << made.keyPem;
        if (!out.flush()) throw rt::IOException("Cannot write " + temporary.string());
    }
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
    const int linked = ::link(temporary.c_str(), file.c_str());
    std::filesystem::remove(temporary, ignored);
    if (linked == 0) return made;
    if (auto existing = read()) return *existing;
    throw rt::IOException("Cannot keep the loopback certificate in " + file.string());
}

} // namespace engine
