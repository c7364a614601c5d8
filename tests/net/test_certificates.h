// Certificates made at test time with OpenSSL: a test CA and server certificates it signs
// (for chosen names, valid or expired) or that sign themselves. Keys are P-256, which is quick
// to make. Everything is written as PEM files into a folder the caller owns.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace qnb_test {

struct CertificateFiles {
    std::string certificate;  // PEM certificate
    std::string key;          // PEM private key
};

// What a server certificate says about itself.
struct CertificateSpec {
    std::string common_name = "localhost";
    std::string alt_names = "DNS:localhost,IP:127.0.0.1";  // subjectAltName, OpenSSL's syntax
    long valid_from_s = -3600;                              // relative to now
    long valid_until_s = 86400;
    bool self_signed = false;                               // else the test CA signs it
};

class TestCertificates {
public:
    explicit TestCertificates(std::string folder) : folder_(std::move(folder)) {
        ca_key_.reset(EVP_EC_gen("P-256"));
        ca_.reset(make_certificate("Quenbit Test CA", "", -3600, 86400, ca_key_.get(), nullptr,
                                   nullptr, true));
        ca_file_ = folder_ + "/test-ca.pem";
        write_certificate(ca_.get(), ca_file_);
    }

    // The CA file a client trusts.
    const std::string& ca_file() const { return ca_file_; }
    bool ok() const { return ca_ != nullptr; }

    // Makes a server certificate and key as `name`.pem / `name`.key.
    CertificateFiles issue(const std::string& name, const CertificateSpec& spec) {
        std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
        X509* issuer = spec.self_signed ? nullptr : ca_.get();
        EVP_PKEY* signer = spec.self_signed ? key.get() : ca_key_.get();
        std::unique_ptr<X509, CertificateFree> certificate(
            make_certificate(spec.common_name, spec.alt_names, spec.valid_from_s, spec.valid_until_s,
                             key.get(), issuer, signer, false));
        CertificateFiles files{folder_ + "/" + name + ".pem", folder_ + "/" + name + ".key"};
        write_certificate(certificate.get(), files.certificate);
        std::FILE* out = std::fopen(files.key.c_str(), "w");
        if (out != nullptr) {
            PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(out);
        }
        return files;
    }

private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertificateFree {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };

    static void add_extension(X509* certificate, X509* issuer, int nid, const std::string& value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer != nullptr ? issuer : certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        if (extension == nullptr) return;
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    // A version-3 certificate for `key`. No issuer: signed by `signer` as its own issuer.
    X509* make_certificate(const std::string& common_name, const std::string& alt_names, long from_s,
                           long until_s, EVP_PKEY* key, X509* issuer, EVP_PKEY* signer, bool is_ca) {
        X509* certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serial_);
        X509_gmtime_adj(X509_getm_notBefore(certificate), from_s);
        X509_gmtime_adj(X509_getm_notAfter(certificate), until_s);
        X509_set_pubkey(certificate, key);
        X509_NAME* subject = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
        X509_set_issuer_name(certificate, issuer != nullptr ? X509_get_subject_name(issuer) : subject);
        add_extension(certificate, issuer, NID_subject_key_identifier, "hash");
        if (is_ca) {
            add_extension(certificate, issuer, NID_basic_constraints, "critical,CA:TRUE");
            add_extension(certificate, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            add_extension(certificate, issuer, NID_authority_key_identifier, "keyid");
            add_extension(certificate, issuer, NID_basic_constraints, "CA:FALSE");
            add_extension(certificate, issuer, NID_ext_key_usage, "serverAuth");
            if (!alt_names.empty()) add_extension(certificate, issuer, NID_subject_alt_name, alt_names);
        }
        X509_sign(certificate, signer != nullptr ? signer : key, EVP_sha256());
        return certificate;
    }

    static void write_certificate(X509* certificate, const std::string& path) {
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (out == nullptr) return;
        PEM_write_X509(out, certificate);
        std::fclose(out);
    }

    std::string folder_;
    std::string ca_file_;
    std::unique_ptr<EVP_PKEY, KeyFree> ca_key_;
    std::unique_ptr<X509, CertificateFree> ca_;
    long serial_ = 1000;
};

}  // namespace qnb_test
