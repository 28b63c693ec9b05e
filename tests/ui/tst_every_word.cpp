// Every word the operator sees, in the operator's language. Each window and dialog of the
// program, and each box that opens without a radio, is built in Japanese and in English and
// walked control by control: a text that reads in Japanese as it reads in English was never
// translated, and a Japanese text in English is the reverse fault. A new window is covered by
// a row of windows_data().

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "frontend/language.h"
#include "record/record.h"
#include "record/record_p.h"
#include "record/workstation.h"
#include "ui/control_names.h"
#include "ui/form1.h"
#include "ui/job_dialog.h"
#include "ui/orders_window.h"
#include "ui/printer_choice.h"
#include "ui/record_window.h"

using namespace pelora;

namespace {

// Where each text was seen ("RecordWindow/RecordTable | header 2") and what it read.
using Texts = QMap<QString, QString>;

// The rows of the record the windows show: their values are data, the same in every language.
const QString kBench = QStringLiteral("bench-7");
const QString kPort = QStringLiteral("/dev/ttyUSB0");
const QString kAdapterSerial = QStringLiteral("A12BC3D4");
const QString kVessel = QStringLiteral("Sea Breeze");
const QString kRadioSerial = QStringLiteral("RS-1001");
const QString kMmsi = QStringLiteral("431000001");

// Texts that read the same in both languages on purpose.
bool isSameInEveryLanguage(const QString& text) {
    static const QStringList kKept = {
        // The controls' captions and the window's title are the product's own, English in every
        // language as its documents give them (tst_languages); the accessible names of the
        // banner and the port list say the same words.
        QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00"),
        QStringLiteral("MMSI"),
        QStringLiteral("MMSI : "),
        QStringLiteral("Set"),
        QStringLiteral("Read"),
        QStringLiteral("Serial Port"),
        QStringLiteral("COM :"),
        QStringLiteral("Connect"),
        QStringLiteral("Disconnect"),
        QStringLiteral("PELORA MMSI Setup Tool"),
        QStringLiteral("Serial port"),
        // The message boxes' captions and the buttons of boxes and dialogs are the framework's,
        // English as the product has always shown them.
        QStringLiteral("Warning"),
        QStringLiteral("Information"),
        QStringLiteral("OK"),
        QStringLiteral("&Yes"),
        QStringLiteral("&No"),
        QStringLiteral("Cancel"),
    };
    static const QStringList kData = {kBench, kPort, kAdapterSerial, kVessel, kRadioSerial};
    const bool hasLetters =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    // The caption of the error boxes is the program's name.
    return !hasLetters || kKept.contains(text) || kData.contains(text) ||
           text == QCoreApplication::applicationName();
}

bool hasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x3000 && code <= 0x30FF) ||  // punctuation, kana
               (code >= 0x3400 && code <= 0x9FFF) ||  // kanji
               (code >= 0xFF00 && code <= 0xFFEF);    // full-width forms
    });
}

// A child's place under its parent: its objectName, else its class, numbered when a sibling
// before it has the same.
QString childName(const QObject& child, QStringList& siblingsSeen) {
    const QString name = child.objectName().isEmpty()
                             ? QString::fromLatin1(child.metaObject()->className())
                             : child.objectName();
    const auto before = siblingsSeen.count(name);
    siblingsSeen.append(name);
    return before == 0 ? name : QStringLiteral("%1#%2").arg(name).arg(before + 1);
}

// What a file dialog of ours says: its title and filters. Its other words are the system's
// (a native dialog on Windows) and not ours to translate.
void walkFileDialog(const QFileDialog& dialog, const QString& path, Texts& texts) {
    texts.insert(path + QStringLiteral(" | window title"), dialog.windowTitle());
    const QStringList filters = dialog.nameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        texts.insert(path + QStringLiteral(" | filter %1").arg(i + 1), filters.at(i));
    }
}

// Every text of @p widget and of everything in it, shown or hidden for now.
void walk(const QWidget& widget, const QString& path, Texts& texts) {
    const auto add = [&](const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            texts.insert(path + QStringLiteral(" | ") + what, text);
        }
    };
    if (widget.isWindow()) {
        add(QStringLiteral("window title"), widget.windowTitle());
    }
    add(QStringLiteral("tooltip"), widget.toolTip());
    add(QStringLiteral("what's this"), widget.whatsThis());
    add(QStringLiteral("accessible name"), widget.accessibleName());
    add(QStringLiteral("accessible description"), widget.accessibleDescription());
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        add(QStringLiteral("text"), label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        add(QStringLiteral("text"), button->text());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        add(QStringLiteral("title"), group->title());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        // What is typed in it is the operator's; what it says while empty is ours.
        add(QStringLiteral("placeholder"), edit->placeholderText());
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(&widget);
    // A header shows its view's model, walked with the view.
    if (view && view->model() && !qobject_cast<const QHeaderView*>(view)) {
        const QAbstractItemModel& model = *view->model();
        for (int column = 0; column < model.columnCount(); ++column) {
            add(QStringLiteral("header %1").arg(column + 1),
                model.headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model.rowCount(); ++row) {
                add(QStringLiteral("cell %1,%2").arg(row + 1).arg(column + 1),
                    model.index(row, column).data().toString());
            }
        }
    }
    // The entries of a menu bar and of its menus.
    QStringList actionsSeen;
    for (const QAction* action : widget.actions()) {
        add(QStringLiteral("entry ") + childName(*action, actionsSeen), action->text());
    }
    QStringList childrenSeen;
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString childPath = path + '/' + childName(*child, childrenSeen);
        if (const auto* files = qobject_cast<const QFileDialog*>(child)) {
            walkFileDialog(*files, childPath, texts);
        } else {
            walk(*child, childPath, texts);
        }
    }
}

// Walks each modal dialog that opens while it lives, then closes it: a file dialog is answered
// with the next path given, or cancelled; any other is closed as Escape closes it.
class ModalWalker : public QObject {
public:
    explicit ModalWalker(Texts& texts, QStringList paths = {})
        : m_texts(texts), m_paths(std::move(paths)) {
        connect(&m_poll, &QTimer::timeout, this, &ModalWalker::walkOpenDialog);
        m_poll.start(10);
    }

private:
    void walkOpenDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_handled) {
            return;
        }
        m_handled = dialog;
        const QString path = QStringLiteral("dialog %1 (%2)")
                                 .arg(++m_opened)
                                 .arg(QString::fromLatin1(dialog->metaObject()->className()));
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            walk(*dialog, path, m_texts);
            dialog->reject();
            return;
        }
        walkFileDialog(*files, path, m_texts);
        if (m_paths.isEmpty()) {
            files->reject();
            return;
        }
        // Typed, as an operator would: selectFile() cannot go into a folder that does not exist
        // and would leave the name offered in the working folder selected instead.
        auto* typed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        Q_ASSERT(typed);
        typed->setText(m_paths.takeFirst());
        // Queued, so that this poll returns first: a box the file dialog opened while it
        // accepts would be walked (and fail the test) rather than wait for this poll forever.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);  // protected, a slot
    }

    Texts& m_texts;
    QStringList m_paths;
    QPointer<QDialog> m_handled;
    int m_opened = 0;
    QTimer m_poll;
};

// The record the windows show: a row of each kind, from a bench of the tests' own.
struct Fixture {
    QTemporaryDir folder;
    QString recordPath;
    std::unique_ptr<Record> record;
    /// The same record as the window reads it.
    std::unique_ptr<SessionRecord> shown;
    int files = 0;
    /// An order file with a problem.
    QString badOrders;

    // A path not used before, so that no file dialog asks whether to replace it.
    [[nodiscard]] QString newPath(const QString& name) {
        return folder.filePath(QStringLiteral("%1-%2").arg(++files).arg(name));
    }
};

// Opens a window or dialog with @p fixture and gathers the texts it shows.
using Opening = std::function<Texts(Fixture& fixture)>;

QAction* action(QWidget& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

template <typename Control>
Control* named(QWidget& window, const char* name) {
    return window.findChild<Control*>(QString::fromLatin1(name));
}

// The texts of the main window, or of the boxes that @p act on it opens; file dialogs are
// answered with @p paths.
Texts mainWindow(const RecordLocation& record, const std::function<void(TForm1&)>& act = nullptr,
                 const QStringList& paths = {}) {
    Texts texts;
    TForm1 form({}, record);
    form.show();
    if (!act) {
        walk(form, form.objectName(), texts);
        return texts;
    }
    ModalWalker boxes(texts, paths);
    act(form);
    return texts;
}

// The texts of the record's window with the row of @p status selected, or of the dialogs and
// boxes that @p act on it opens; file dialogs are answered with @p paths.
Texts recordWindow(Fixture& fixture, const std::function<void(RecordWindow&)>& act = nullptr,
                   const QStringList& paths = {},
                   RecordEntry::Status status = RecordEntry::Status::Confirmed) {
    Texts texts;
    RecordWindow window(*fixture.shown);
    window.show();
    auto* table = named<QTableView>(window, control::kRecordTable);
    auto* rows = qobject_cast<RecordTableModel*>(table->model());
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->entryAt(row).status == status) {
            table->selectRow(row);
        }
    }
    if (!act) {
        walk(window, window.objectName(), texts);
        return texts;
    }
    ModalWalker dialogs(texts, paths);
    act(window);
    return texts;
}

void click(QWidget& window, const char* button) {
    named<QPushButton>(window, button)->click();
}

}  // namespace

Q_DECLARE_METATYPE(Opening)

class TestEveryWord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The window's settings go to a file of the test's own.
        qputenv("XDG_CONFIG_HOME",
                m_fixture.folder.filePath(QStringLiteral("config")).toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("pelora-tests"));
        m_fixture.recordPath = m_fixture.folder.filePath(QStringLiteral("record.sqlite"));
        Workstation bench = Workstation::current();
        bench.host = kBench;
        m_fixture.record = Record::open(RecordLocation::file(m_fixture.recordPath), bench);
        m_fixture.shown = SessionRecord::open(RecordLocation::file(m_fixture.recordPath), bench);
        const PortIdentity port{kPort, QStringLiteral("0403"), QStringLiteral("6001"),
                                kAdapterSerial};
        m_fixture.record->addConnect({port, {}, QStringLiteral("00"), QStringLiteral("00")});
        const JobDetails job{kVessel, {}, {}, {}, kRadioSerial, {}, {}};
        for (const SetOutcome outcome : {SetOutcome::Confirmed, SetOutcome::NotConfirmed,
                                         SetOutcome::Failed, SetOutcome::NotStarted}) {
            const qint64 row = RecordPrivate::get(*m_fixture.record)
                                   .beginSet({port, {}, kMmsi, QStringLiteral("01"), {}, job});
            m_fixture.record->completeSet(row, outcome);
        }
        (void)RecordPrivate::get(*m_fixture.record)
            .beginSet({port, {}, kMmsi, QStringLiteral("01"), {}, job});
        // An open work order, and an order file that cannot be imported.
        WorkOrder order;
        order.mmsi = QStringLiteral("431000009");
        order.job = job;
        QVERIFY(m_fixture.record->addOrders({order}).isEmpty());
        m_fixture.badOrders = m_fixture.folder.filePath(QStringLiteral("bad-orders.csv"));
        QFile bad(m_fixture.badOrders);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("mmsi\n4310000\n");
        bad.close();
        // A Set that another run of this bench left open when it died.
        Workstation ended = bench;
        ended.runKey = Workstation::newRunKey();
        ended.processId = std::numeric_limits<int>::max();
        (void)RecordPrivate::get(*Record::open(RecordLocation::file(m_fixture.recordPath), ended))
            .beginSet({port, {}, kMmsi, QStringLiteral("01"), {}, job});
    }

    void cleanup() { useLanguage(Language::English); }

    // Each text in Japanese is compared with the same control's text in English.
    void noEnglishOnAJapaneseDesktop_data() { windows_data(); }
    void noEnglishOnAJapaneseDesktop() {
        QFETCH(Opening, open);
        QVERIFY(useLanguage(Language::English));
        const Texts english = open(m_fixture);
        QVERIFY(useLanguage(Language::Japanese));
        const Texts japanese = open(m_fixture);
        QVERIFY(!japanese.isEmpty());
        QCOMPARE(japanese.keys(), english.keys());
        QStringList untranslated;
        for (auto text = japanese.cbegin(); text != japanese.cend(); ++text) {
            if (text.value() == english.value(text.key()) && !isSameInEveryLanguage(text.value())) {
                untranslated.append(text.key() + QStringLiteral(": ") + text.value());
            }
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join('\n')));
    }

    void noJapaneseOnAnEnglishDesktop_data() { windows_data(); }
    void noJapaneseOnAnEnglishDesktop() {
        QFETCH(Opening, open);
        QVERIFY(useLanguage(Language::English));
        const Texts english = open(m_fixture);
        QVERIFY(!english.isEmpty());
        QStringList inJapanese;
        for (auto text = english.cbegin(); text != english.cend(); ++text) {
            if (hasJapanese(text.value())) {
                inJapanese.append(text.key() + QStringLiteral(": ") + text.value());
            }
        }
        QVERIFY2(inJapanese.isEmpty(), qPrintable(inJapanese.join('\n')));
    }

private:
    // The windows and dialogs of the program, and the boxes that open without a radio.
    static void windows_data() {
        QTest::addColumn<Opening>("open");
        QTest::newRow("main window") << Opening(
            [](Fixture& fixture) { return mainWindow(RecordLocation::file(fixture.recordPath)); });
        QTest::newRow("main window, nothing recorded")
            << Opening([](Fixture&) { return mainWindow(RecordLocation::off()); });
        QTest::newRow("main window, what the MMSI typed is") << Opening([](Fixture&) {
            Texts texts;
            TForm1 form({}, RecordLocation::off());
            form.show();
            named<QLineEdit>(form, control::kMmsiEdit)->setText(kMmsi);
            walk(form, form.objectName(), texts);
            return texts;
        });
        QTest::newRow("About box") << Opening([](Fixture& fixture) {
            return mainWindow(RecordLocation::file(fixture.recordPath),
                              [](TForm1& form) { action(form, control::kAboutAction)->trigger(); });
        });
        QTest::newRow("check of this bench") << Opening([](Fixture& fixture) {
            // Its box says "Checking…" while the checks run, then shows their lines.
            Texts texts;
            TForm1 form({}, RecordLocation::file(fixture.recordPath));
            form.show();
            action(form, control::kCheckupAction)->trigger();
            auto* box = named<QMessageBox>(form, control::kCheckupBox);
            Q_ASSERT(box);
            walk(*box, QStringLiteral("checking"), texts);
            const QString checking = box->text();
            if (QTest::qWaitFor([&] { return box->text() != checking; }, 30000)) {
                walk(*box, QStringLiteral("checked"), texts);
            }
            box->close();
            return texts;
        });
        QTest::newRow("support report saved") << Opening([](Fixture& fixture) {
            // Its box says the report is being written, then where it went.
            Texts texts;
            TForm1 form({}, RecordLocation::file(fixture.recordPath));
            form.show();
            {
                ModalWalker files(texts, {fixture.newPath(QStringLiteral("report.txt"))});
                action(form, control::kSupportReportAction)->trigger();
            }
            auto* box = named<QMessageBox>(form, control::kSupportReportBox);
            Q_ASSERT(box);
            walk(*box, QStringLiteral("writing"), texts);
            const QString writing = box->text();
            if (QTest::qWaitFor([&] { return box->text() != writing; }, 30000)) {
                walk(*box, QStringLiteral("written"), texts);
            }
            box->close();
            return texts;
        });
        QTest::newRow("Connect with no port chosen") << Opening([](Fixture&) {
            return mainWindow(RecordLocation::off(),
                              [](TForm1& form) { click(form, control::kConnectButton); });
        });
        QTest::newRow("job dialog, everything required, second entry differs")
            << Opening([](Fixture&) {
                   Texts texts;
                   JobDialog dialog(kMmsi, {allJobRequirements()}, {});
                   dialog.show();
                   named<QLineEdit>(dialog, control::kMmsiAgainEdit)
                       ->setText(QStringLiteral("431000010"));
                   dialog.accept();
                   walk(dialog, dialog.objectName(), texts);
                   return texts;
               });
        QTest::newRow("work orders window") << Opening([](Fixture& fixture) {
            Texts texts;
            TForm1 form({}, RecordLocation::file(fixture.recordPath));
            form.show();
            action(form, control::kWorkOrdersAction)->trigger();
            auto* window = form.findChild<OrdersWindow*>();
            walk(*window, window->objectName(), texts);
            return texts;
        });
        QTest::newRow("order file with problems") << Opening([](Fixture& fixture) {
            return mainWindow(
                RecordLocation::file(fixture.recordPath),
                [](TForm1& form) { action(form, control::kImportOrdersAction)->trigger(); },
                {fixture.badOrders});
        });
        QTest::newRow("record window")
            << Opening([](Fixture& fixture) { return recordWindow(fixture); });
        QTest::newRow("record window, no record yet") << Opening([](Fixture& fixture) {
            const auto missing = SessionRecord::open(
                RecordLocation::file(fixture.folder.filePath(QStringLiteral("none.sqlite"))));
            Texts texts;
            RecordWindow window(*missing);
            window.show();
            walk(window, window.objectName(), texts);
            return texts;
        });
        QTest::newRow("CSV export that fails") << Opening([](Fixture& fixture) {
            return recordWindow(
                fixture, [](RecordWindow& window) { click(window, control::kExportCsvButton); },
                {fixture.newPath(QStringLiteral("no-such-folder/record.csv"))});
        });
        QTest::newRow("certificate of a Set that gets none") << Opening([](Fixture& fixture) {
            return recordWindow(
                fixture, [](RecordWindow& window) { click(window, control::kCertificateButton); },
                {}, RecordEntry::Status::NotConfirmed);
        });
        QTest::newRow("label saved") << Opening([](Fixture& fixture) {
            return recordWindow(fixture,
                                [](RecordWindow& window) { click(window, control::kLabelButton); },
                                {fixture.newPath(QStringLiteral("label.pdf"))});
        });
        QTest::newRow("label printed on a printer that is not there") << Opening([](Fixture& fixture) {
            PrinterChoice::choose(CertificatePage::Label, QStringLiteral("nowhere"));
            return recordWindow(
                fixture, [](RecordWindow& window) { click(window, control::kPrintLabelButton); });
        });
    }

    Fixture m_fixture;
};

QTEST_MAIN(TestEveryWord)
#include "tst_every_word.moc"
