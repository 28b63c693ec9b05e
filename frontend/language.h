#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// @file
/// The operator's language: Japanese on a Japanese desktop, English everywhere else.

namespace pelora {

enum class Language { Japanese, English };

/// The language called @p code ("ja", "en"), if it is one of ours.
[[nodiscard]] std::optional<Language> languageFromCode(const QString& code);

/// Japanese when the desktop's first UI language (@p uiLanguages, as QLocale::uiLanguages()
/// gives them) is Japanese, English otherwise (also for the C and POSIX locales).
/// @p requested, from --language, wins.
[[nodiscard]] Language chooseLanguage(const QStringList& uiLanguages,
                                      std::optional<Language> requested = std::nullopt);

/// The value of --language in @p arguments ("--language ja" or "--language=ja"), read before
/// the command line is parsed, so that --help itself speaks it. Empty when not given.
[[nodiscard]] QString requestedLanguageCode(const QStringList& arguments);

/// Makes the running application speak @p language (the source texts are English).
/// Returns false when the translation cannot be loaded.
bool useLanguage(Language language);

/// Chooses the language from @p arguments and the desktop and uses it. An unknown --language
/// is left to the command line's parser to refuse.
void useLanguageFor(const QStringList& arguments);

}  // namespace pelora
