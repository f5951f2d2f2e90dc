#include "exporters/windows_trust.h"

#include <windows.h>
#include <wincrypt.h>

#include <mosquitto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kestrion {
namespace {

bool windowsDisallows(X509* cert) {
    unsigned char sha1[20];
    unsigned int length = 0;
    if (!cert || X509_digest(cert, EVP_sha1(), sha1, &length) != 1) return false;
    HCERTSTORE disallowed = CertOpenSystemStoreW(0, L"Disallowed");
    if (!disallowed) return false;
    CRYPT_HASH_BLOB hash{length, sha1};
    PCCERT_CONTEXT found = CertFindCertificateInStore(disallowed, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                      CERT_FIND_SHA1_HASH, &hash, nullptr);
    if (found) CertFreeCertificateContext(found);
    CertCloseStore(disallowed, 0);
    return found != nullptr;
}

// A verdict of 0 passes through with its error untouched. Only a certificate OpenSSL accepted is
// looked up, and turning its verdict into 0 ends the verification.
int refuseDisallowed(int ok, X509_STORE_CTX* chain) {
    if (ok && windowsDisallows(X509_STORE_CTX_get_current_cert(chain))) {
        X509_STORE_CTX_set_error(chain, X509_V_ERR_CERT_REJECTED);
        return 0;
    }
    return ok;
}

}  // namespace

void refuseWindowsDisallowed(SSL_CTX* context) { X509_STORE_set_verify_cb(SSL_CTX_get_cert_store(context), refuseDisallowed); }

bool trustOnWindows(mosquitto* client, const std::string& host, const std::string& caFile, void** context) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) return false;
    // What the library would otherwise set up itself: the broker's certificate checked, for
    // its own name or address.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    X509_VERIFY_PARAM* check = SSL_CTX_get0_param(ctx);
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) != 1 && X509_VERIFY_PARAM_set1_host(check, host.c_str(), 0) != 1) {
        SSL_CTX_free(ctx);
        return false;
    }
    if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr) != 1) {
        SSL_CTX_free(ctx);
        return false;
    }
    X509_STORE* trusted = SSL_CTX_get_cert_store(ctx);
    if (HCERTSTORE roots = caFile.empty() ? CertOpenSystemStoreW(0, L"ROOT") : nullptr) {
        for (PCCERT_CONTEXT cert = nullptr; (cert = CertEnumCertificatesInStore(roots, cert));) {
            const unsigned char* der = cert->pbCertEncoded;
            // libmosquitto checks the chain with a callback of its own, so a root that Windows
            // disallows is left out here.
            if (X509* x509 = d2i_X509(nullptr, &der, static_cast<long>(cert->cbCertEncoded))) {
                if (!windowsDisallows(x509)) X509_STORE_add_cert(trusted, x509);
                X509_free(x509);
            }
        }
        CertCloseStore(roots, 0);
    }
    if (mosquitto_int_option(client, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0) != MOSQ_ERR_SUCCESS ||
        mosquitto_void_option(client, MOSQ_OPT_SSL_CTX, ctx) != MOSQ_ERR_SUCCESS ||
        mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1) != MOSQ_ERR_SUCCESS) {
        SSL_CTX_free(ctx);
        return false;
    }
    *context = ctx;
    return true;
}

void freeWindowsTrust(void* context) { SSL_CTX_free(static_cast<SSL_CTX*>(context)); }

}  // namespace kestrion
