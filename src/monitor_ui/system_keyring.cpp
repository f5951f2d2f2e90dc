// The keyring through QtKeychain. Its jobs are asynchronous; the window asks only when the
// user saves the dialog or starts, so each job is waited for here.
#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "monitor_ui/secret_store.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

const QString kService = QStringLiteral("Kestrion monitor");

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
        QKeychain::ReadPasswordJob job(kService);
        const auto error = run(job, key);
        if (error == QKeychain::EntryNotFound) return QString();
        if (error == QKeychain::NoError) return job.textData();
        why = reason(job);
        return std::nullopt;
    }

    bool write(const QString& key, const QString& value, QString& why) override {
        QKeychain::Error error;
        if (value.isEmpty()) {
            QKeychain::DeletePasswordJob job(kService);
            error = run(job, key);
            if (error == QKeychain::EntryNotFound) return true;
            why = reason(job);
        } else {
            QKeychain::WritePasswordJob job(kService);
            job.setTextData(value);
            error = run(job, key);
            why = reason(job);
        }
        return error == QKeychain::NoError;
    }
};

}  // namespace

std::unique_ptr<SecretStore> systemKeyring() { return std::make_unique<SystemKeyring>(); }

}  // namespace kestrion
