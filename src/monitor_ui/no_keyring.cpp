// A build without the network outputs has no output that keeps a secret, nor QtKeychain.
#include "monitor_ui/secret_store.h"

namespace kestrion {

std::unique_ptr<SecretStore> systemKeyring() { return nullptr; }

}  // namespace kestrion
