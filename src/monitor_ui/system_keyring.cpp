// The keyring through QtKeychain. Its jobs are asynchronous; the window asks only when the
// user saves the dialog or starts, so each job is waited for here.
#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "monitor_ui/secret_store.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

const QString kService = QStringLiteral("Kestrion monitor");

// Windows' Credential Manager keeps an entry under its key alone, so there the key names the
// program ("Kestrion monitor/KEY"): a bare one tells the user nothing, and another
// program's "KEY" would be the same entry. The Secret Service keeps the service
// beside the key.
QString entryName(const QString& key) {
#ifdef _WIN32
    return kService + QLatin1Char('/') + key;
#else
    return key;
#endif
}

// Runs `job` on `key` to its end.
template <typename Job>
QKeychain::Error run(Job& job, const QString& key) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never into a settings file
    job.setKey(key);
    QEventLoop loop;
    bool done = false;  // a job may end within start()
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done) loop.exec();
    return job.error();
}

// In the window's words; the library's own text is English, and where no keyring service
// runs it says only "Unknown error".
QString reason(const QKeychain::Job& job) {
    switch (job.error()) {
        case QKeychain::NoError:
        case QKeychain::EntryNotFound: return {};
        case QKeychain::CouldNotDeleteEntry: return Texts::tr("служба хранения паролей не удалила запись");
        case QKeychain::AccessDeniedByUser: return Texts::tr("доступ к хранилищу отклонён пользователем");
        case QKeychain::AccessDenied: return Texts::tr("доступ к хранилищу запрещён");
        case QKeychain::NotImplemented: return Texts::tr("служба хранения паролей этого не умеет");
        case QKeychain::NoBackendAvailable:
        case QKeychain::OtherError: break;
    }
    return Texts::tr("служба хранения паролей не отвечает");
}

class SystemKeyring final : public SecretStore {
public:
    std::optional<QString> read(const QString& key, QString& why) override {
        std::optional<QString> kept = readEntry(entryName(key), why);
        if (kept && kept->isEmpty() && entryName(key) != key) {
            // Kept by an earlier version under the bare key: moved to the program's name once.
            QString ignored;
            if (const auto earlier = readEntry(key, ignored); earlier && !earlier->isEmpty()) {
                if (write(key, *earlier, ignored)) forget(key);
                kept = earlier;
            }
        }
        return kept;
    }

    bool write(const QString& key, const QString& value, QString& why) override {
        // The bare key is forgotten too, or a read would move an earlier version's entry back.
        if (value.isEmpty()) return forget(entryName(key), &why) && (entryName(key) == key || forget(key, &why));
        QKeychain::WritePasswordJob job(kService);
        job.setTextData(value);
        const auto error = run(job, entryName(key));
        why = reason(job);
        return error == QKeychain::NoError;
    }

private:
    static std::optional<QString> readEntry(const QString& name, QString& why) {
        QKeychain::ReadPasswordJob job(kService);
        const auto error = run(job, name);
        if (error == QKeychain::EntryNotFound) return QString();
        if (error == QKeychain::NoError) return job.textData();
        why = reason(job);
        return std::nullopt;
    }

    static bool forget(const QString& name, QString* why = nullptr) {
        QKeychain::DeletePasswordJob job(kService);
        const auto error = run(job, name);
        if (error == QKeychain::EntryNotFound) return true;
        if (why) *why = reason(job);
        return error == QKeychain::NoError;
    }
};

}  // namespace

std::unique_ptr<SecretStore> systemKeyring() { return std::make_unique<SystemKeyring>(); }

}  // namespace kestrion
