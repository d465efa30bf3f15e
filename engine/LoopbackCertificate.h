#pragma once
// A self-signed certificate for 127.0.0.1 on a fresh P-256 key: what a program's own https host on
// loopback serves, and what its web requests then trust (WebRequest::SetTrustedCertificates).
#include <filesystem>
#include <string>

namespace engine {

struct LoopbackCertificate {
    std::string certificatePem;
    std::string keyPem;

    // Valid from a minute ago for the given days.
    static LoopbackCertificate Make(int validDays = 825);
    // The certificate and key kept in one file: read when it exists, else made and linked into place
    // whole, so two programs on one folder end up with the same one. rt::IOException when neither works.
    static LoopbackCertificate LoadOrMake(const std::filesystem::path& file);
};

} // namespace engine
