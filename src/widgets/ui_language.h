#pragma once
// The windows' language: Russian, the program's own, unless English is asked for by
// --lang en, by KESTRION_LANG=en or, in the monitor window, by the choice it remembers.
#include <QCoreApplication>
#include <optional>
#include <string_view>

#include "protocol/language.h"

namespace kestrion {

// The windows' own texts, all in one Qt Linguist context. They are written in Russian; the
// English ones are in translations/kestrion_en.ts.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Texts)
};

// "ru" or "en"; none for anything else.
std::optional<Language> languageNamed(std::string_view name);
std::string_view languageName(Language language);

// Takes "--lang X" or "--lang=X" out of argv, as QApplication takes its own options, so that
// the rest reads as before. Throws std::invalid_argument, with a message for the user, when X
// is missing or no language.
std::optional<Language> takeLanguageOption(int& argc, char** argv);

// KESTRION_LANG; none when unset or empty. Throws std::invalid_argument when it names no language.
std::optional<Language> languageFromEnvironment();

// Loads the texts of `language`, Qt's own included, and makes it the windows' language.
// False when a catalogue could not be loaded: the texts then stay as written.
bool useLanguage(QCoreApplication& app, Language language);

// Russian until useLanguage says otherwise.
Language uiLanguage();

}  // namespace kestrion
