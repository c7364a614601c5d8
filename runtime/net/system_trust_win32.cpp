// The authorities in Windows' ROOT certificate store: OpenSSL built for Windows knows no
// default location that holds them, so each is copied into the context's own store.
#include "runtime/net/system_trust.h"

#include <windows.h>
#include <wincrypt.h>  // Required for: CertOpenSystemStoreW, CertEnumCertificatesInStore

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace qnb {

bool load_system_trust(SSL_CTX* context) {
    X509_STORE* trusted = SSL_CTX_get_cert_store(context);
    if (trusted == nullptr) return false;
    HCERTSTORE root = ::CertOpenSystemStoreW(0, L"ROOT");
    if (root == nullptr) return false;
    int added = 0;
    const CERT_CONTEXT* entry = nullptr;
    while ((entry = ::CertEnumCertificatesInStore(root, entry)) != nullptr) {
        if (entry->dwCertEncodingType != X509_ASN_ENCODING) continue;
        const unsigned char* der = entry->pbCertEncoded;
        X509* certificate = d2i_X509(nullptr, &der, long(entry->cbCertEncoded));
        // A certificate OpenSSL cannot read is skipped; the others still count.
        if (certificate == nullptr) continue;
        // The store keeps its own reference; a certificate already present is not an error.
        if (X509_STORE_add_cert(trusted, certificate) == 1) ++added;
        X509_free(certificate);
    }
    ::CertCloseStore(root, 0);
    // Skipped and duplicate certificates leave errors behind that would be mistaken for the
    // handshake's own.
    ERR_clear_error();
    return added > 0;
}

}  // namespace qnb
