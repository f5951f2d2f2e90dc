#include "widgets/ui_language.h"

#include <QTranslator>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

// Outside any namespace, as Qt's macro asks; the call also keeps the resource in the link.
static void registerTexts() { Q_INIT_RESOURCE(ui_texts); }

namespace kestrion {
namespace {

Language shownLanguage = Language::Russian;
QTranslator* installed = nullptr;  // the catalogue in use, replaced when the language changes

Language parsed(std::string_view name, const char* where) {
    if (const auto language = languageNamed(name)) return *language;
    throw std::invalid_argument(std::string(where) + " takes ru or en, not \"" + std::string(name) + "\"");
}

bool load(QCoreApplication& app, const QString& catalogue) {
    if (installed) QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = new QTranslator(&app);
    return installed->load(QStringLiteral(":/translations/") + catalogue) &&
           QCoreApplication::installTranslator(installed);
}

}  // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "ru") return Language::Russian;
    if (name == "en") return Language::English;
    return std::nullopt;
}

std::string_view languageName(Language language) { return language == Language::English ? "en" : "ru"; }

std::optional<Language> takeLanguageOption(int& argc, char** argv) {
    std::optional<Language> language;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lang") {
            if (i + 1 == argc) throw std::invalid_argument("--lang takes ru or en");
            language = parsed(argv[++i], "--lang");
        } else if (arg.starts_with("--lang=")) {
            language = parsed(arg.substr(std::strlen("--lang=")), "--lang");
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return language;
}

std::optional<Language> languageFromEnvironment() {
    const char* value = std::getenv("KESTRION_LANG");
    if (!value || !*value) return std::nullopt;
    return parsed(value, "KESTRION_LANG");
}

bool useLanguage(QCoreApplication& app, Language language) {
    registerTexts();
    shownLanguage = language;
    // Russian is how the texts are written: only Qt's own need a catalogue.
    if (language == Language::Russian) return load(app, QStringLiteral("qtbase_ru.qm"));
    return load(app, QStringLiteral("kestrion_en.qm"));
}

Language uiLanguage() { return shownLanguage; }

}  // namespace kestrion
