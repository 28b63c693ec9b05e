// Which language the operator gets, and that the translation holds the product's own words.

#include <QLocale>
#include <QTest>

#include "frontend/language.h"
#include "session/session_messages.h"

using namespace pelora;

// Checks the three steps that lead to the operator's language: finding a code in the command line,
// weighing that code against the system's list of interface languages, and switching the message
// texts. The first two steps are table-driven and compare a returned value. The last one changes
// state that later message calls depend on, so cleanup() goes back to English after each run.
class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a comparison failed
    // and left the function early with Japanese still in use.
    void cleanup() { useLanguage(Language::English); }

    void choice_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<Language>("chosen");
        const QStringList japan = QLocale(QLocale::Japanese, QLocale::Japan).uiLanguages();
        const QStringList usa = QLocale(QLocale::English, QLocale::UnitedStates).uiLanguages();
        const QStringList germany = QLocale(QLocale::German, QLocale::Germany).uiLanguages();
        QTest::newRow("ja_JP") << japan << "" << Language::Japanese;
        QTest::newRow("en_US") << usa << "" << Language::English;
        QTest::newRow("de_DE") << germany << "" << Language::English;
        QTest::newRow("C") << QLocale::c().uiLanguages() << "" << Language::English;
        QTest::newRow("POSIX") << QStringList{"C"} << "" << Language::English;
        QTest::newRow("nothing known") << QStringList{} << "" << Language::English;
        // The order of the list counts: Japanese further down does not win over English in first
        // place.
        QTest::newRow("Japanese second") << QStringList{"en-US", "ja-JP"} << "" << Language::English;
        // A requested code outranks the system's list, in both directions.
        QTest::newRow("--language en on ja_JP") << japan << "en" << Language::English;
        QTest::newRow("--language ja on en_US") << usa << "ja" << Language::Japanese;
        QTest::newRow("--language ja on C") << QStringList{"C"} << "ja" << Language::Japanese;
    }
    void choice() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, requested);
        QFETCH(Language, chosen);
        // An empty code stands for no request and must leave the choice to uiLanguages.
        QCOMPARE(chooseLanguage(uiLanguages, languageFromCode(requested)), chosen);
    }

    void languageOptionIsReadBeforeParsing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("code");
        QTest::newRow("none") << QStringList{"read", "--port", "COM5"} << "";
        QTest::newRow("separate") << QStringList{"read", "--language", "ja"} << "ja";
        QTest::newRow("with =") << QStringList{"--language=en", "read"} << "en";
        // The option without a value gives the same empty code as no option at all.
        QTest::newRow("last word") << QStringList{"read", "--language"} << "";
    }
    void languageOptionIsReadBeforeParsing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, code);
        QCOMPARE(requestedLanguageCode(arguments), code);
    }

    void japaneseHoldsTheProductsWordsAndEnglishIsTheSource() {
        // The result is checked first, so a failed switch shows here and not as a wrong text
        // below.
        QVERIFY(useLanguage(Language::Japanese));
        QCOMPARE(messages::firstConfirmation(),
                 QString("設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?"));
        QCOMPARE(messages::secondConfirmation("211234567"),
                 QString("MMSIを 211234567 で設定します。\r\n本当によろしいですか?"));
        // The number conversion's words are the same in both languages.
        QCOMPARE(messages::notAnInteger("12345678X"), QString("'12345678X' is not a valid integer value"));
        // Switching back after Japanese shows that the translation can also be taken out of use
        // again.
        QVERIFY(useLanguage(Language::English));
        QCOMPARE(messages::firstConfirmation(),
                 QString("Is the MMSI to be set correct?\r\nOnce set, an MMSI cannot be erased.\r\n"
                         "Do you want to go on?"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
