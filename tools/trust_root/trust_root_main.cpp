// usage: trust_root.exe CA.der
// Adds the DER-encoded certificate to the local machine's Root store (the store
// a Windows machine's trusted authorities live in) and prints its subject.
// Exit status 0 when it is there afterwards, 1 otherwise.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: trust_root.exe CA.der\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (der.empty()) {
    std::fputs("trust_root: cannot read the certificate\n", stderr);
    return 1;
  }
  HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                     CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (store == nullptr) {
    std::fprintf(stderr, "trust_root: cannot open the Root store (%lu)\n", ::GetLastError());
    return 1;
  }
  PCCERT_CONTEXT added = nullptr;
  const BOOL ok = ::CertAddEncodedCertificateToStore(
      store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
      static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, &added);
  if (!ok) {
    std::fprintf(stderr, "trust_root: cannot add the certificate (%lu)\n", ::GetLastError());
    ::CertCloseStore(store, 0);
    return 1;
  }
  wchar_t name[256] = {};
  ::CertGetNameStringW(added, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 256);
  std::wprintf(L"trusted: %ls\n", name);
  ::CertFreeCertificateContext(added);
  ::CertCloseStore(store, 0);
  return 0;
}
