#pragma once
// A keyring in memory, or one that is not there (as where no Secret Service runs).
#include <QMap>

#include "monitor_ui/secret_store.h"

namespace kestrion {

class MemorySecretStore final : public SecretStore {
public:
    explicit MemorySecretStore(QMap<QString, QString>& kept, bool running = true) : kept_(kept), running_(running) {}

    std::optional<QString> read(const QString& key, QString& why) override {
        if (!running_) return why = kNoService, std::nullopt;
        return kept_.value(key);
    }
    bool write(const QString& key, const QString& value, QString& why) override {
        if (!running_) return why = kNoService, false;
        if (value.isEmpty()) kept_.remove(key);
        else kept_[key] = value;
        return true;
    }

    static inline const QString kNoService = QStringLiteral("no keyring service");

private:
    QMap<QString, QString>& kept_;
    bool running_;
};

}  // namespace kestrion
