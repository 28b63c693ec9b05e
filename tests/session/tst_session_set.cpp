// Session::set on its own, against a simulated radio on a pseudo-terminal: every way it can
// end without writing (refusals, questions answered No, the policy for a MID no country
// holds), the one-command-at-a-time rule, and that nothing reaches the radio unless every
// question was answered Yes.

#include <QTest>

#include "radio/eeprom_map.h"
#include "scripted_questions.h"
#include "session/session.h"
#include "session/session_messages.h"
#include "test_radio.h"

using namespace pelora;

namespace {

// Japan's MID, and one that no country holds.
const QString kAllocated = QStringLiteral("431000001");
// The leading 200 lies inside the accepted range, since 199999999 is already refused as out of
// range. This number therefore gets past the length, digit and range checks, and only the MID
// check can stop it.
const QString kUnallocated = QStringLiteral("200000001");

using Kinds = QList<Question::Kind>;
using Kind = Question::Kind;
// The order matters: askedKinds() is compared with this as a list, so the two confirmations asked
// the other way round would fail.
const Kinds kConfirmations{Kind::FirstConfirmation, Kind::SecondConfirmation};

}  // namespace

// Each test builds its own Session, and its own TestRadio where it needs one, so nothing carries
// over from one test or data row to the next.
class TestSessionSet : public QObject {
    Q_OBJECT

private slots:
    void endsWithoutWriting_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<UnallocatedMidPolicy>("policy");
        // The one kind of question that gets a No. Empty means no question does, so the rows that
        // use it must end through a refusal.
        QTest::addColumn<std::optional<Kind>>("answerNoTo");
        QTest::addColumn<SetResult::Outcome>("outcome");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<Kinds>("asked");

        const auto ask = UnallocatedMidPolicy::Ask;
        const auto none = std::optional<Kind>();
        const auto refused = SetResult::Outcome::Refused;
        const auto declined = SetResult::Outcome::Declined;
        // As a number 43100000 is also below the range, and the ten digits of the next row are
        // above it. Both rows thus fix that a wrong length is reported ahead of the range.
        QTest::newRow("eight digits") << QStringLiteral("43100000") << ask << none << refused
                                      << Refusal::WrongLength << Kinds{};
        QTest::newRow("ten digits") << QStringLiteral("4310000010") << ask << none << refused
                                    << Refusal::WrongLength << Kinds{};
        // Nine characters long, so the length check lets it through and the letter itself has to
        // be what is refused.
        QTest::newRow("a letter") << QStringLiteral("43100000A") << ask << none << refused
                                  << Refusal::NotANumber << Kinds{};
        QTest::newRow("below range") << QStringLiteral("199999999") << ask << none << refused
                                     << Refusal::OutOfRange << Kinds{};
        QTest::newRow("above range") << QStringLiteral("800000000") << ask << none << refused
                                     << Refusal::OutOfRange << Kinds{};
        QTest::newRow("unallocated MID, refused") << kUnallocated << UnallocatedMidPolicy::Refuse
                                                  << none << refused << Refusal::UnallocatedMid
                                                  << Kinds{};
        // A No gives Declined with Refusal::None, while the same number under the Refuse policy
        // gives Refused and no question at all.
        QTest::newRow("unallocated MID, asked, No")
            << kUnallocated << ask << std::optional(Kind::UnallocatedMid) << declined
            << Refusal::None << Kinds{Kind::UnallocatedMid};
        QTest::newRow("first confirmation No")
            << kAllocated << ask << std::optional(Kind::FirstConfirmation) << declined
            << Refusal::None << Kinds{Kind::FirstConfirmation};
        // The question answered No counts as asked, so both confirmations are expected here and
        // only the first in the row above.
        QTest::newRow("second confirmation No")
            << kAllocated << ask << std::optional(Kind::SecondConfirmation) << declined
            << Refusal::None << kConfirmations;
        // The lists are joined in order, giving three kinds: the MID question comes first and a
        // Yes to it does not replace either confirmation.
        QTest::newRow("unallocated MID asked, then second confirmation No")
            << kUnallocated << ask << std::optional(Kind::SecondConfirmation) << declined
            << Refusal::None << Kinds{Kind::UnallocatedMid} + kConfirmations;
    }
    void endsWithoutWriting() {
        QFETCH(QString, digits);
        QFETCH(UnallocatedMidPolicy, policy);
        QFETCH(std::optional<Kind>, answerNoTo);
        QFETCH(SetResult::Outcome, outcome);
        QFETCH(Refusal, refusal);
        QFETCH(Kinds, asked);
        TestRadio radio;
        Session session;
        // The radio has to be blank at the start, because one that holds an MMSI is refused as
        // AlreadySet whatever the digits are.
        QCOMPARE(session.connectTo(radio.devicePath()).outcome, ConnectResult::Outcome::Blank);

        ScriptedQuestions questions(answerNoTo);
        const SetResult result = session.set(digits, questions, {.unallocatedMid = policy});
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.refusal, refusal);
        QCOMPARE(questions.askedKinds(), asked);
        QCOMPARE(writesBeforeARead(session, radio), QList<QByteArray>());
        // Ending without a write must neither drop the connection nor leave the session Busy, or
        // the operator could not simply try again.
        QCOMPARE(session.state(), ConnectionState::Connected);
        // Every way of ending has its words.
        QVERIFY(!messages::setOutcome(result).isEmpty());
    }

    // Allowed, a number whose MID no country holds is written like any other, unasked.
    void anAllowedUnallocatedMidIsWrittenWithoutItsQuestion() {
        TestRadio radio;
        Session session;
        (void)session.connectTo(radio.devicePath());
        ScriptedQuestions questions;
        const SetResult result = session.set(kUnallocated, questions, {.unallocatedMid = UnallocatedMidPolicy::Allow});
        QCOMPARE(result.outcome, SetResult::Outcome::Confirmed);
        QCOMPARE(questions.askedKinds(), kConfirmations);
        QCOMPARE(session.storedMmsi(), kUnallocated);  // as read back
    }

    void aRadioThatHoldsAnMmsiIsRefusedBeforeAnyQuestion() {
        sim::SimOptions options;
        options.mmsi = QByteArray("211000001");
        TestRadio radio(options);
        Session session;
        QCOMPARE(session.connectTo(radio.devicePath()).outcome,
                 ConnectResult::Outcome::HoldsMmsi);
        ScriptedQuestions questions;
        const SetResult result = session.set(kAllocated, questions);
        QCOMPARE(result.refusal, Refusal::AlreadySet);
        // The subject is the number already in the radio, not the one asked for. The two differ
        // here so that a mix-up would show.
        QCOMPARE(result.subject, QStringLiteral("211000001"));
        QVERIFY(questions.asked.isEmpty());
        QCOMPARE(writesBeforeARead(session, radio), QList<QByteArray>());
    }

    void aSetWithoutARadioIsRefused() {
        Session session;
        ScriptedQuestions questions;
        // The digits are valid, so the missing connection is the only reason left to refuse them.
        QCOMPARE(session.set(kAllocated, questions).refusal, Refusal::NotConnected);
        QVERIFY(questions.asked.isEmpty());
    }

    // A counter that was never answered cannot be advanced: the whole plan is refused
    // before its first write, after the questions.
    void anUnansweredCounterRefusesTheWholeWrite() {
        sim::SimOptions options;
        // The map keeps addresses as hexadecimal text and the simulator takes numbers, so text
        // such as 0100 becomes 256. The null pointer discards the conversion's success flag, and
        // text that does not parse would give 0.
        options.omitAddresses = {EpAddr_WC.toByteArray().toUShort(nullptr, 16)};
        TestRadio radio(options);
        Session session;
        (void)session.connectTo(radio.devicePath());
        ScriptedQuestions questions;
        const SetResult result = session.set(kAllocated, questions);
        QCOMPARE(result.outcome, SetResult::Outcome::Refused);
        QCOMPARE(result.refusal, Refusal::UnusableCounter);
        QCOMPARE(writesBeforeARead(session, radio), QList<QByteArray>());
    }

    // Confirmed means the radio holds everything written: a lost counter write is caught
    // by the read-back as surely as a lost MMSI.
    void theReadBackChecksEveryWrite_data() {
        QTest::addColumn<std::set<quint16>>("droppedAddresses");
        QTest::addColumn<SetResult::Outcome>("outcome");
        const auto address = [](QByteArrayView field) {
            return field.toByteArray().toUShort(nullptr, 16);
        };
        QTest::newRow("all taken") << std::set<quint16>{} << SetResult::Outcome::Confirmed;
        // The MMSI itself still goes in here, so the result is NotConfirmed, not NotWritten.
        QTest::newRow("WC dropped")
            << std::set<quint16>{address(EpAddr_WC)} << SetResult::Outcome::NotConfirmed;
        // The field the radio answers still blank: nothing went in.
        QTest::newRow("MMSI dropped")
            << std::set<quint16>{address(EpAddr_Mmsi)} << SetResult::Outcome::NotWritten;
    }
    void theReadBackChecksEveryWrite() {
        QFETCH(std::set<quint16>, droppedAddresses);
        QFETCH(SetResult::Outcome, outcome);
        sim::SimOptions options;
        options.dropWriteAddresses = droppedAddresses;
        TestRadio radio(options);
        Session session;
        (void)session.connectTo(radio.devicePath());
        ScriptedQuestions questions;
        QCOMPARE(session.set(kAllocated, questions).outcome, outcome);
    }

    // One command at a time: a connect, Read or Set asked for while a Set waits for its
    // answers is refused as busy and sends nothing; the Set goes on.
    void aSecondCommandIsRefusedWhileOneRuns() {
        TestRadio radio;
        Session session;
        (void)session.connectTo(radio.devicePath());

        // Sends its commands from inside confirm(), which the running Set calls while it waits for
        // an answer. That puts them in the middle of the Set without a second thread.
        class Meddler : public SetQuestions {
        public:
            explicit Meddler(Session& session) : m_session(session) {}
            bool confirm(const Question&) override {
                states.append(m_session.state());
                // Answers Yes throughout, so a nested Set that was wrongly let in would not be
                // stopped by a No and hide the mistake.
                ScriptedQuestions yes;
                // Braces evaluate left to right, so connect, Read and Set run in that order. The
                // assignment replaces the list at each question, whereas states grows, so after
                // two questions there are three failures and two states.
                failures = {m_session.connectTo(m_session.portName()).failure.kind,
                            m_session.read().failure.kind,
                            m_session.set(kAllocated, yes).failure.kind};
                return true;
            }
            QList<ConnectionState> states;
            QList<CommandFailure::Kind> failures;

        private:
            Session& m_session;
        };
        Meddler meddler(session);
        // Has to come after connecting and before the Set: it clears the first connect's traffic,
        // which would otherwise be taken for a second connect below.
        radio.forgetReceived();
        QCOMPARE(session.set(kAllocated, meddler).outcome, SetResult::Outcome::Confirmed);
        QCOMPARE(meddler.states, QList<ConnectionState>(2, ConnectionState::Busy));
        QCOMPARE(meddler.failures, QList<CommandFailure::Kind>(3, CommandFailure::Kind::Busy));
        QCOMPARE(session.state(), ConnectionState::Connected);
        // Looks at the first text received since forgetReceived(). value(0) yields an empty text
        // if there is none, where plain indexing would be out of range.
        QVERIFY(!radio.receivedTexts().value(0).startsWith("#CMDSY"));  // no second connect
    }
};

QTEST_GUILESS_MAIN(TestSessionSet)
#include "tst_session_set.moc"
