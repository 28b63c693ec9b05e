// Faults from outside the program, through the real window: noise and floods on the line,
// damaged and late answers, a radio that goes away or will not enter CP mode. None of them
// may crash or freeze the window, show a value the radio did not send, or leave in the radio
// anything but what it held or the MMSI the operator confirmed.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <random>

#include "form_session.h"
#include "protocol/errors.h"
#include "protocol/frame.h"
#include "protocol/line_assembler.h"
#include "session/session_messages.h"
#include "sim/eeprom_image.h"
#include "sim/radio_core.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;

const QString kDigits = QStringLiteral("211234567");
const QString kRowConnectedNothingShown = QStringLiteral("Disconnect|off||off|off");

constexpr int kMmsiAddress = 0x0400;
constexpr int kWcAddress = 0x0405;
constexpr int kEcAddress = 0x0420;

// The radio's EEPROM kept in a file, so that a test can see what the radio holds at the end.
class EepromWitness {
public:
    [[nodiscard]] sim::SimOptions keepIn(sim::SimOptions options) {
        options.eepromFile = m_dir.filePath("eeprom.txt");
        m_file = options.eepromFile;
        m_before = sim::initialImage(options);
        return options;
    }
    [[nodiscard]] const sim::EepromImage& before() const { return m_before; }
    // The radio writes the file after every write it applies; no file, no write.
    [[nodiscard]] sim::EepromImage now() const {
        if (!QFile::exists(m_file)) {
            return m_before;
        }
        QString error;
        const auto image = sim::EepromImage::loadFile(m_file, &error);
        if (!image) {
            qFatal("unreadable EEPROM file: %s", qPrintable(error));
        }
        return *image;
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    sim::EepromImage m_before;
};

QByteArray describe(const sim::EepromImage& image) {
    return "MMSI field " + image.read(kMmsiAddress, 5).toHex().toUpper() + ", WC " +
           image.read(kWcAddress, 1).toHex().toUpper() + ", EC " +
           image.read(kEcAddress, 1).toHex().toUpper();
}

// @p before with the MMSI field of @p digits written, and the WC counter @p wcAfter (hex)
// when given. A Set on a radio without an MMSI must leave exactly this or nothing at all.
sim::EepromImage written(const sim::EepromImage& before, const QString& digits,
                         std::optional<QByteArray> wcAfter) {
    sim::EepromImage image = before;
    image.write(kMmsiAddress, sim::packMmsi(digits.toLatin1()));
    if (wcAfter) {
        image.write(kWcAddress, QByteArray::fromHex(*wcAfter));
    }
    return image;
}

// Watches the line being received (ReceiveData) every few milliseconds.
class ReceiveDataWatch {
public:
    explicit ReceiveDataWatch(Link& link) {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, &link] { m_longest = std::max(m_longest, link.ReceiveData().size()); });
        m_timer.start(5);
    }
    [[nodiscard]] qsizetype longest() const { return m_longest; }

private:
    QTimer m_timer;
    qsizetype m_longest = 0;
};

// The operator at work while a sequence runs: every tick while it runs clicks Connect (to be
// ignored), and a digit is typed into the entry box, when it is enabled, at every tick and
// whenever a message box opens. Once the sequence has ended a click would be a Disconnect.
class OperatorAtWork : public QObject {
public:
    explicit OperatorAtWork(FormSession& session) : m_session(session) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            typeDigit();
            const ConnectionState state = m_session.form.session().state();
            if (state == ConnectionState::Connecting || state == ConnectionState::Busy) {
                ++m_clicks;
                m_session.clickConnect();
            }
        });
        m_timer.start(50);
        qApp->installEventFilter(this);
    }
    ~OperatorAtWork() override { stop(); }
    void stop() {
        m_timer.stop();
        qApp->removeEventFilter(this);
    }
    [[nodiscard]] int clicks() const { return m_clicks; }
    [[nodiscard]] int keysTyped() const { return m_keysTyped; }
    [[nodiscard]] int keysShown() const { return m_keysShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            typeDigit();
        }
        return false;
    }

private:
    void typeDigit() {
        QLineEdit* edit = m_session.edit();
        if (!edit->isEnabled()) {
            return;
        }
        const QString before = edit->text();
        QTest::keyClick(edit, Qt::Key_7);
        ++m_keysTyped;
        m_keysShown += edit->text() == before + '7' ? 1 : 0;
    }

    FormSession& m_session;
    QTimer m_timer;
    int m_clicks = 0;
    int m_keysTyped = 0;
    int m_keysShown = 0;
};

// Random bytes at the full rate of the line (57600 baud, ten bits a byte), handed to the
// window's receive path as the port hands over what it received. Like the port's receive
// event it never runs nested in itself, and it drops what the link fails to reply.
class LineNoise {
public:
    static constexpr qint64 kBytesPerSecond = 57600 / 10;

    LineNoise(Link& link, quint32 seed) : m_link(link), m_random(seed) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { feed(); });
        m_clock.start();
        m_timer.start(10);
    }
    void stop() { m_timer.stop(); }
    [[nodiscard]] qint64 bytesFed() const { return m_fed; }
    [[nodiscard]] qsizetype longestReceiveData() const { return m_longest; }

private:
    void feed() {
        if (m_feeding) {
            return;
        }
        m_feeding = true;
        QByteArray bytes(m_clock.elapsed() * kBytesPerSecond / 1000 - m_fed, Qt::Uninitialized);
        for (char& byte : bytes) {
            byte = char(m_random() & 0xFF);
        }
        m_fed += bytes.size();
        try {
            m_link.receive(bytes);
        } catch (const PortError&) {
        } catch (const SequenceEnded&) {
        }
        m_longest = std::max(m_longest, m_link.ReceiveData().size());
        m_feeding = false;
    }

    Link& m_link;
    std::mt19937 m_random;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_fed = 0;
    qsizetype m_longest = 0;
    bool m_feeding = false;
};

sim::SimOptions storedRadio() {
    sim::SimOptions options;
    options.mmsi = kDigits.toLatin1();
    return options;
}

// A connected session whose connect has been answered completely.
void connectAndWaitForCounters(FormSession& session) {
    session.clickConnect();
    QTRY_COMPARE_WITH_TIMEOUT(session.form.session().radioFields().SMmsi_EC, QByteArray("00"), 10000);
}

}  // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    // On the operator's Japanese desktop; the texts these tests look for come from the
    // message unit, in whatever language it speaks.
    void initTestCase() { QVERIFY(pelora::useLanguage(pelora::Language::Japanese)); }

    void noiseFromTheRadioDuringAConnectShowsNothingMadeOfIt() {
        sim::SimOptions options = storedRadio();
        options.noise = true;
        options.seed = 1;
        FormSession session(options);
        ReceiveDataWatch watch(session.form.session().link());
        OperatorAtWork operatorAtWork(session);
        session.clickConnect();
        operatorAtWork.stop();

        QVERIFY2(operatorAtWork.clicks() >= 3, "the window stopped handling input");
        QCOMPARE(session.radio.receivedTexts().count("#CMDSY"), 2);  // the clicks were ignored
        QVERIFY(watch.longest() <= LineAssembler::kMaxLineLength);
        // Noise may hide lines or make lines of its own; whatever got through came from the
        // radio.
        const MmsiFields& radio = session.form.session().radioFields();
        for (const QByteArray& field : {radio.SMmsi_No, radio.SMmsi_Old}) {
            QVERIFY2(field.isEmpty() || field == "2112345670", field.constData());
        }
        for (const QByteArray& counter : {radio.SMmsi_WC, radio.SMmsi_EC}) {
            QVERIFY2(counter.isEmpty() || counter == "00", counter.constData());
        }
        QVERIFY(QStringList({kRowDisconnected, kRowConnectedNothingShown, rowStored(kDigits)})
                    .contains(session.row()));
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void noiseWhileIdleAndDuringASetChangesNothingButTheConfirmedMmsi() {
        EepromWitness eeprom;
        FormSession session(eeprom.keepIn({}));
        connectAndWaitForCounters(session);
        QCOMPARE(session.row(), kRowBlank);

        LineNoise noise(session.form.session().link(), 2);
        QTRY_VERIFY(noise.bytesFed() > 2 * LineAssembler::kMaxLineLength);
        QTest::keyClicks(session.edit(), kDigits);
        QCOMPARE(session.row(), "Disconnect|on|" + kDigits + "|on|on");
        QCOMPARE(session.form.session().radioFields().SMmsi_WC, QByteArray("00"));
        QVERIFY(session.form.session().radioFields().SMmsi_Old.isEmpty());

        // During the confirmations the operator's digits land in the box; they are not what
        // was confirmed and must not be written.
        session.boxes.expect({Button::Yes, Button::Yes});
        OperatorAtWork operatorAtWork(session);
        session.clickSet();
        operatorAtWork.stop();
        noise.stop();

        QVERIFY(operatorAtWork.clicks() >= 1);
        QVERIFY(operatorAtWork.keysTyped() >= 2);  // one in each confirmation
        QCOMPARE(operatorAtWork.keysShown(), operatorAtWork.keysTyped());
        QCOMPARE(session.button(pelora::control::kConnectButton)->text(), QString("Disconnect"));
        QVERIFY(noise.longestReceiveData() <= LineAssembler::kMaxLineLength);
        const QStringList texts = session.boxes.texts();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[1], messages::secondConfirmation(kDigits));
        QVERIFY2(texts[2] == messages::mmsiSet() ||
                     texts[2] == messages::withExchangesKept(messages::mmsiNotConfirmed()),
                 qPrintable(texts[2]));
        // The radio's fields hold what the Set wrote and, if the read-back got through, what the
        // radio answered: the same values.
        const MmsiFields& radio = session.form.session().radioFields();
        QCOMPARE(radio.SMmsi_No, QByteArray("2112345670"));
        QVERIFY2(radio.SMmsi_Old.isEmpty() || radio.SMmsi_Old == "2112345670",
                 radio.SMmsi_Old.constData());
        QCOMPARE(radio.SMmsi_WC, QByteArray("01"));
        QCOMPARE(radio.SMmsi_EC, QByteArray("00"));
        // The noise only comes from the radio's side: both writes reached it, and nothing
        // else did.
        const sim::EepromImage expected = written(eeprom.before(), kDigits, "01");
        QTRY_VERIFY2(eeprom.now() == expected, describe(eeprom.now()).constData());
    }

    void floodWithoutCrIsCappedAndTheLinesAfterItAreHandled() {
        sim::SimOptions options = storedRadio();
        // Each "#CMDSY" gets its "#CMDOK" and a flood. The delay lets the first OK arrive
        // after the second "#CMDSY", where it counts; the second OK is lost in the flood.
        options.cmdOkDelayMs = 500;
        options.floodBytes = 4 * LineAssembler::kMaxLineLength;
        options.seed = 3;
        FormSession session(options);
        ReceiveDataWatch watch(session.form.session().link());
        session.clickConnect();
        QCOMPARE(session.button(pelora::control::kConnectButton)->text(), QString("Disconnect"));

        // The read-back's answers queue behind the floods: the first is glued to a flood's
        // tail and lost, the rest arrive late and are applied.
        QTRY_COMPARE_WITH_TIMEOUT(session.row(), rowStored(kDigits), 20000);
        QTRY_COMPARE(session.form.session().radioFields().SMmsi_EC, QByteArray("00"));
        QVERIFY(watch.longest() > 0);
        QVERIFY2(watch.longest() <= LineAssembler::kMaxLineLength,
                 QByteArray::number(watch.longest()).constData());
        QVERIFY(!session.radio.receivedTexts().contains("#CMDSM"));
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void damagedChecksumIsAnsweredAndNothingApplied() {
        sim::SimOptions options = storedRadio();
        options.corruptChecksumAddresses = {kMmsiAddress};
        FormSession session(options);
        session.clickConnect();
        QTRY_COMPARE(session.radio.receivedTexts().count("#CMDSM"), 2);
        QCOMPARE(session.row(), kRowConnectedNothingShown);
        QVERIFY(session.form.session().radioFields().SMmsi_No.isEmpty());
        QVERIFY(session.form.session().radioFields().SMmsi_Old.isEmpty());
        QCOMPARE(session.form.session().radioFields().SMmsi_WC, QByteArray("00"));  // good lines still count
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void lateAnswersAreAppliedWhenTheyArrive() {
        sim::SimOptions options = storedRadio();
        options.answerDelayMs = 2000;  // far beyond the read-back's 600 ms of waits
        FormSession session(options);
        session.clickConnect();
        QCOMPARE(session.row(), kRowConnectedNothingShown);
        QTRY_COMPARE_WITH_TIMEOUT(session.row(), rowStored(kDigits), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(session.form.session().radioFields().SMmsi_EC, QByteArray("00"), 10000);
        QVERIFY(session.boxes.seen().isEmpty());
    }

    // The WC counter before and after the Set: one more, and after FF comes 01.
    void setAgainstLateAnswersIsNeverReportedAsSet_data() {
        QTest::addColumn<QByteArray>("wcBefore");
        QTest::addColumn<QByteArray>("wcAfter");
        QTest::newRow("00") << QByteArray("00") << QByteArray("01");
        QTest::newRow("0A") << QByteArray("0A") << QByteArray("0B");
        QTest::newRow("FE") << QByteArray("FE") << QByteArray("FF");
        QTest::newRow("FF") << QByteArray("FF") << QByteArray("01");
    }
    void setAgainstLateAnswersIsNeverReportedAsSet() {
        QFETCH(QByteArray, wcBefore);
        QFETCH(QByteArray, wcAfter);
        sim::SimOptions options;
        options.wc = quint8(wcBefore.toUInt(nullptr, 16));
        options.answerDelayMs = 2000;
        EepromWitness eeprom;
        FormSession session(eeprom.keepIn(options));
        session.clickConnect();
        // Set as soon as the first read-back's counter is in; the second read-back's blank
        // answer may empty the box during the confirmations.
        QTRY_COMPARE_WITH_TIMEOUT(session.form.session().radioFields().SMmsi_WC, wcBefore, 10000);
        session.edit()->setText(kDigits);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();

        QCOMPARE(session.boxes.texts().size(), 3);
        QCOMPARE(session.boxes.texts()[1], messages::secondConfirmation(kDigits));
        QCOMPARE(session.boxes.texts()[2], messages::withExchangesKept(messages::mmsiNotConfirmed()));
        const sim::EepromImage expected = written(eeprom.before(), kDigits, wcAfter);
        QTRY_VERIFY2(eeprom.now() == expected, describe(eeprom.now()).constData());
        // The read-back's answer, when it comes, shows what the radio now holds.
        QTRY_COMPARE_WITH_TIMEOUT(session.row(), rowStored(kDigits, true), 10000);
        QCOMPARE(session.boxes.seen().size(), 3);
    }

    // The radio goes during a sequence, or while the window waits for the operator.
    void lostDeviceEndsTheSequenceWithOneError_data() {
        QTest::addColumn<sim::SimOptions>("options");
        QTest::addColumn<bool>("pullCableAfterSyncs");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("pullCableOnceConnected");
        sim::SimOptions slowOk;
        slowOk.cmdOkDelayMs = 3000;
        sim::SimOptions afterFirstRead;
        afterFirstRead.exitAfterReads = 1;
        sim::SimOptions duringRead;
        duringRead.exitAfterReads = 6 + 2;  // the connect's six reads, then two of the Read's
        QTest::newRow("during CP-mode entry") << slowOk << true << false << false;
        QTest::newRow("during the connect's read-back") << afterFirstRead << false << false
                                                        << false;
        QTest::newRow("during a Read") << duringRead << false << true << false;
        QTest::newRow("connected, between commands")
            << sim::SimOptions() << false << false << true;
    }
    void lostDeviceEndsTheSequenceWithOneError() {
        QFETCH(sim::SimOptions, options);
        QFETCH(bool, pullCableAfterSyncs);
        QFETCH(bool, read);
        QFETCH(bool, pullCableOnceConnected);
        FormSession session(options);
        QTimer cablePuller;
        QObject::connect(&cablePuller, &QTimer::timeout, [&] {
            if (session.radio.receivedTexts().count("#CMDSY") == 2) {
                cablePuller.stop();
                session.radio.pullCable();
            }
        });
        if (pullCableAfterSyncs) {
            cablePuller.start(5);
        }
        session.clickConnect();
        if (read) {
            QCOMPARE(session.row(), kRowBlank);
            session.clickRead();
        }
        if (pullCableOnceConnected) {
            QCOMPARE(session.row(), kRowBlank);
            session.radio.pullCable();
        }
        QTRY_COMPARE_WITH_TIMEOUT(session.boxes.seen().size(), 1, 10000);
        const auto& box = session.boxes.seen().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith(messages::deviceLost(session.portName(), {})),
                 qPrintable(box.text));
        QCOMPARE(session.row(), kRowDisconnected);
        QVERIFY(!session.form.session().link().isAttached());
        handleQueuedEvents();
        QCOMPARE(session.boxes.seen().size(), 1);
    }

    void lostDeviceBetweenTheWritesOfASetLeavesTheMmsiWithoutItsCounter() {
        sim::SimOptions options;
        options.exitAfterWrites = 1;  // the radio goes after the MMSI field, before WC
        EepromWitness eeprom;
        FormSession session(eeprom.keepIn(options));
        connectAndWaitForCounters(session);
        QTest::keyClicks(session.edit(), kDigits);
        session.boxes.expect({Button::Yes, Button::Yes});
        session.clickSet();

        QTRY_COMPARE_WITH_TIMEOUT(session.boxes.seen().size(), 3, 10000);
        QCOMPARE(session.boxes.texts()[1], messages::secondConfirmation(kDigits));
        QCOMPARE(session.boxes.seen()[2].icon, QMessageBox::Critical);
        QVERIFY2(session.boxes.texts()[2].startsWith(messages::deviceLost(session.portName(), {})),
                 qPrintable(session.boxes.texts()[2]));
        QCOMPARE(session.row(), kRowDisconnected);
        // The one case where the radio is left half-written: it holds the confirmed MMSI,
        // its WC counter was never written.
        const sim::EepromImage expected = written(eeprom.before(), kDigits, std::nullopt);
        QVERIFY2(eeprom.now() == expected, describe(eeprom.now()).constData());
        handleQueuedEvents();
        QCOMPARE(session.boxes.seen().size(), 3);
        QVERIFY(!session.boxes.texts().contains(messages::mmsiSet()));
    }

    // The radio goes while the first confirmation is open; once the window has noticed, the
    // operator answers Yes to both. Nothing is written and the loss is told once.
    void lostDeviceDuringAConfirmationWritesNothing() {
        FormSession session;
        connectAndWaitForCounters(session);
        QTest::keyClicks(session.edit(), kDigits);
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        bool pulled = false;
        session.boxes.holdWhile([&](const QMessageBox& box) {
            if (box.text() != messages::firstConfirmation()) {
                return true;
            }
            if (!pulled) {
                pulled = true;
                session.radio.pullCable();
            }
            return !session.form.session().link().isAttached();
        });
        session.clickSet();
        handleQueuedEvents();

        const QStringList texts = session.boxes.texts();
        QCOMPARE(texts.filter(messages::deviceLost(session.portName(), {})).size(), 1);
        QVERIFY2(texts.contains(messages::secondConfirmation(kDigits)), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.contains(messages::mmsiSet()));
        QVERIFY(!texts.contains(messages::withExchangesKept(messages::mmsiNotConfirmed())));
        QCOMPARE(texts.size(), 3);
        QCOMPARE(session.row(), kRowDisconnected);
        // The radio is gone: had the Set gone on, the MMSI write would be the last line sent.
        QVERIFY(!session.form.session().link().SendData().startsWith("#CEPWR"));
    }

    void cpModeEntryFailsAfterItsTime_data() {
        QTest::addColumn<sim::SimOptions>("options");
        sim::SimOptions firstSyncOnly;
        firstSyncOnly.syncAnswerLimit = 1;
        sim::SimOptions unknownCommand;
        unknownCommand.replyCmdUn = true;
        sim::SimOptions silent;
        silent.silent = true;
        QTest::newRow("silent radio") << silent;
        QTest::newRow("only the first #CMDSY answered") << firstSyncOnly;
        QTest::newRow("#CMDUN") << unknownCommand;
    }
    void cpModeEntryFailsAfterItsTime() {
        QFETCH(sim::SimOptions, options);
        FormSession session(options);
        connectTimesOutQuietly(session);
        QCOMPARE(session.radio.receivedTexts(), QList<QByteArray>({"#CMDSY", "#CMDSY"}));
        // No box, but the line under the entry box says so until the operator acts again.
        QCOMPARE(session.note()->text(),
                 messages::withExchangesKept(messages::noCpMode(session.radio.devicePath())));
        session.choosePort(session.radio.devicePath());
        QCOMPARE(session.note()->text(), QString());
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
