#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>
#include <utility>

// A TCP relay on a thread of its own between a test's programs and a server, which can lose
// the server's answer to one request: armed with a text, it passes everything on until a
// client sends that text, passes that on as well, then drops the server's answer and cuts
// both connections. The server has done what was asked; the client never hears that it did.
// It can also spoil one request that follows another: the server then refuses it.
class AnswerLosingProxy {
public:
    explicit AnswerLosingProxy(int serverPort) : m_serverPort(static_cast<quint16>(serverPort)) {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                auto* listener = new QTcpServer(m_context);
                QObject::connect(listener, &QTcpServer::newConnection, m_context,
                                 [this, listener] { relayNewClients(listener); });
                listener->listen(QHostAddress::LocalHost, 0);
                m_port = listener->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~AnswerLosingProxy() {
        QMetaObject::invokeMethod(
            m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    AnswerLosingProxy(const AnswerLosingProxy&) = delete;
    AnswerLosingProxy& operator=(const AnswerLosingProxy&) = delete;

    [[nodiscard]] quint16 port() const { return m_port; }
    // Loses the answer to the next request that holds @p text, once.
    void loseAnswerTo(const QByteArray& text) {
        m_text = text;
        m_armed = true;
    }
    [[nodiscard]] bool hasLostAnAnswer() const { return m_lost; }
    // Once a client has sent a request holding @p after, replaces @p text in its next request
    // that holds it with @p spoilt, of the same length, once.
    void spoilRequest(const QByteArray& after, const QByteArray& text, const QByteArray& spoilt) {
        Q_ASSERT(text.size() == spoilt.size());
        m_spoilAfter = after;
        m_spoilText = text;
        m_spoilt = spoilt;
        m_spoiling = Spoiling::Waiting;
    }
    [[nodiscard]] bool hasSpoiltARequest() const { return m_spoiling == Spoiling::Done; }

private:
    void relayNewClients(QTcpServer* listener) {
        while (QTcpSocket* client = listener->nextPendingConnection()) {
            auto* server = new QTcpSocket(client);
            auto losing = std::make_shared<bool>(false);
            // What the client sends before the server's connection is up waits for it.
            auto early = std::make_shared<QByteArray>();
            QObject::connect(server, &QTcpSocket::connected, client,
                             [server, early] { server->write(std::exchange(*early, {})); });
            QObject::connect(client, &QTcpSocket::readyRead, client,
                             [this, client, server, losing, early] {
                                 QByteArray data = client->readAll();
                                 spoil(data);
                                 if (m_armed && data.contains(m_text)) {
                                     m_armed = false;
                                     *losing = true;
                                 }
                                 if (server->state() == QAbstractSocket::ConnectedState) {
                                     server->write(data);
                                 } else {
                                     early->append(data);
                                 }
                             });
            QObject::connect(server, &QTcpSocket::readyRead, client,
                             [this, client, server, losing] {
                                 const QByteArray data = server->readAll();
                                 if (*losing) {
                                     m_lost = true;
                                     server->abort();
                                     client->abort();
                                     return;
                                 }
                                 client->write(data);
                             });
            QObject::connect(client, &QTcpSocket::disconnected, client, [client, server] {
                server->disconnectFromHost();
                client->deleteLater();
            });
            QObject::connect(server, &QTcpSocket::disconnected, client,
                             [client] { client->disconnectFromHost(); });
            server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        }
    }

    void spoil(QByteArray& data) {
        if (m_spoiling == Spoiling::Armed && data.contains(m_spoilText)) {
            data.replace(data.indexOf(m_spoilText), m_spoilText.size(), m_spoilt);
            m_spoiling = Spoiling::Done;
        } else if (m_spoiling == Spoiling::Waiting && data.contains(m_spoilAfter)) {
            m_spoiling = Spoiling::Armed;
        }
    }

    enum class Spoiling { Off, Waiting, Armed, Done };
    quint16 m_serverPort;
    QByteArray m_spoilAfter;
    QByteArray m_spoilText;
    QByteArray m_spoilt;
    std::atomic<Spoiling> m_spoiling = Spoiling::Off;
    QThread m_thread;
    QObject* m_context = nullptr;
    quint16 m_port = 0;
    QByteArray m_text;
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_lost = false;
};
