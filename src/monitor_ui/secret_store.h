#pragma once
// Where the monitor window keeps passwords and keys: the system's keyring, never its
// settings. A second store stands in for it in tests.
#include <QString>
#include <memory>
#include <optional>

namespace kestrion {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret under `key`: "" when none is kept, nothing when the store cannot be
    // read (then `why` says so).
    virtual std::optional<QString> read(const QString& key, QString& why) = 0;
    // Keeps `value` under `key`, or forgets the key when `value` is empty; false with `why`
    // when the store cannot.
    virtual bool write(const QString& key, const QString& value, QString& why) = 0;
};

// The keyring: the Credential Manager on Windows, the Secret Service on Linux.
std::unique_ptr<SecretStore> systemKeyring();

}  // namespace kestrion
