/*
 * Picks the operator's language and installs its Qt translation. useLanguageFor runs the chain:
 * the raw --language value, its lookup as a Language, the desktop's first UI language when that
 * lookup gives none, and last the translator. The QCoreApplication must exist before useLanguage
 * runs, as it owns the translator.
 */
#include "frontend/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace pelora {

std::optional<Language> languageFromCode(const QString& code) {
    if (code == QLatin1String("ja")) {
        return Language::Japanese;
    }
    if (code == QLatin1String("en")) {
        return Language::English;
    }
    return std::nullopt;
}

Language chooseLanguage(const QStringList& uiLanguages, std::optional<Language> requested) {
    if (requested) {
        return *requested;
    }
    // An empty list gives an empty string here, and so English. The separator in the prefixes
    // keeps a code such as "jam" from passing as Japanese.
    const QString first = uiLanguages.value(0);
    const bool japanese = first == QLatin1String("ja") || first.startsWith(QLatin1String("ja-")) ||
                          first.startsWith(QLatin1String("ja_"));
    return japanese ? Language::Japanese : Language::English;
}

QString requestedLanguageCode(const QStringList& arguments) {
    const QString option = QStringLiteral("--language");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == option) {
            // Empty when --language is the last argument.
            return arguments.value(i + 1);
        }
        if (arguments[i].startsWith(option + '=')) {
            return arguments[i].mid(option.size() + 1);
        }
    }
    return {};
}

bool useLanguage(Language language) {
    auto* app = QCoreApplication::instance();
    // One translation at a time: a language chosen again replaces the earlier one.
    for (QTranslator* earlier : app->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    if (language == Language::English) {
        return true;
    }
    // With the application as parent, the next call finds this translator through findChildren and
    // removes it.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral(":/i18n/pelora_ja.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void useLanguageFor(const QStringList& arguments) {
    useLanguage(chooseLanguage(QLocale::system().uiLanguages(),
                               languageFromCode(requestedLanguageCode(arguments))));
}

}  // namespace pelora
