/*
 * Stands between the program and a PostgreSQL server, passing bytes both ways until a test asks
 * for the connection to be lost around a COMMIT. The sockets live on the proxy's own thread, so
 * they keep working while the test's thread is blocked in a database call. The two threads share
 * atomics: the test arms a cut, and the worker takes it at the next COMMIT and counts it in
 * cutsDone.
 */
#include "pgproxy.h"

#include <QLocalSocket>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// The simple-query message that ends a transaction: 'Q', its length (4 +
// "COMMIT\0"), the text.
const QByteArray CommitMessage = QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12);

}  // namespace

// Lives on the proxy's thread: the listening port and its connections.
class PgProxyWorker : public QObject {
public:
    PgProxyWorker(PgProxy &proxy, QSemaphore &listening) : proxy(proxy)
    {
        // Port 0 lets the system choose a free port. It is read back before the release, because
        // the PgProxy constructor waits for that before anyone uses `port`.
        server.listen(QHostAddress::LocalHost, 0);
        proxy.port = server.serverPort();
        connect(&server, &QTcpServer::newConnection, this, &PgProxyWorker::accept);
        listening.release();
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting clients, so the queue is emptied.
        while (QTcpSocket *client = server.nextPendingConnection()) {
            client->setParent(this);
            if (proxy.refusing.loadAcquire()) {
                client->abort();
                client->deleteLater();
                continue;
            }
            QIODevice *upstream = openUpstream();
            upstream->setParent(client);
            // Shared by both handlers of this connection and kept apart from other connections, so
            // only the session that sent the COMMIT loses its answer.
            const auto awaitingAnswer = std::make_shared<bool>(false);
            auto cut = [client, upstream, awaitingAnswer, this] {
                proxy.cutsDone.fetchAndAddOrdered(1);
                // Set before the abort, so a program that reconnects as soon as it notices the
                // loss is already refused.
                if (proxy.refuseAfterCut.loadAcquire())
                    proxy.refusing.storeRelease(1);
                *awaitingAnswer = false;
                client->abort();
                if (auto *local = qobject_cast<QLocalSocket *>(upstream))
                    local->abort();
                else
                    static_cast<QTcpSocket *>(upstream)->abort();
            };
            connect(client, &QTcpSocket::readyRead, this, [=, this] {
                const QByteArray bytes = client->readAll();
                if (bytes.contains(CommitMessage)) {
                    // Taken and cleared in one step, so one request cuts one COMMIT only,
                    // whichever connection sends it.
                    const int wanted = proxy.pendingCut.fetchAndStoreOrdered(PgProxy::Nothing);
                    if (wanted == PgProxy::CommitLost) {
                        // The COMMIT has not been forwarded, so the server sees the session end
                        // and rolls the transaction back.
                        cut();
                        return;
                    }
                    if (wanted == PgProxy::CommitHeld) {
                        // The server's side outlives the program's: kept
                        // by the worker, silent, until the proxy ends.
                        QObject::disconnect(upstream, nullptr, nullptr, nullptr);
                        // Without the new parent, the server's socket would be deleted along with
                        // the client. The server never gets the COMMIT, so its transaction stays
                        // open and keeps its locks.
                        upstream->setParent(this);
                        proxy.cutsDone.fetchAndAddOrdered(1);
                        client->abort();
                        return;
                    }
                    // The COMMIT still goes to the server below. The first bytes that come back
                    // are dropped and the connection cut, so the work is committed but the program
                    // cannot tell.
                    if (wanted == PgProxy::AnswerLost)
                        *awaitingAnswer = true;
                }
                upstream->write(bytes);
            });
            connect(upstream, &QIODevice::readyRead, this, [=] {
                const QByteArray bytes = upstream->readAll();
                if (*awaitingAnswer) {
                    cut();
                    return;
                }
                client->write(bytes);
            });
            // Deletes the server's socket too while it is still the client's child.
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            // The server ended the session: so does the program's side.
            const auto close = [client] { client->disconnectFromHost(); };
            if (auto *local = qobject_cast<QLocalSocket *>(upstream))
                connect(local, &QLocalSocket::disconnected, client, close);
            else
                connect(static_cast<QTcpSocket *>(upstream), &QTcpSocket::disconnected, client, close);
        }
    }

    QIODevice *openUpstream()
    {
        if (!proxy.serverSocketPath.isEmpty()) {
            auto *s = new QLocalSocket;
            s->connectToServer(proxy.serverSocketPath);
            s->waitForConnected(5000);
            return s;
        }
        auto *s = new QTcpSocket;
        s->connectToHost(proxy.serverHost, quint16(proxy.serverPort));
        s->waitForConnected(5000);
        return s;
    }

    PgProxy &proxy;
    QTcpServer server;
};

PgProxy::PgProxy(const QString &serverSettings)
{
    const inv::ConnectionSpec server = inv::ConnectionSpec::parse(QStringLiteral("postgres:") + serverSettings);
    // A host starting with a slash is a socket directory: /tmp with port 5432 gives
    // /tmp/.s.PGSQL.5432.
    if (server.pgHost.startsWith(QLatin1Char('/')))
        serverSocketPath = QStringLiteral("%1/.s.PGSQL.%2").arg(server.pgHost).arg(server.pgPort);
    serverHost = server.pgHost.isEmpty() ? QStringLiteral("localhost") : server.pgHost;
    serverPort = server.pgPort;
    QSemaphore listening;
    // Runs on the new thread, so the worker and its sockets belong to it. `listening` is a local
    // captured by reference, which holds because acquire() below waits for the worker's release.
    QObject::connect(&thread, &QThread::started, [this, &listening] {
        auto *worker = new PgProxyWorker(*this, listening);
        // The direct connection deletes the worker on its own thread, whose event loop has ended
        // by then and could not deliver a queued call.
        QObject::connect(&thread, &QThread::finished, worker, [worker] { delete worker; }, Qt::DirectConnection);
    });
    thread.start();
    listening.acquire();
}

PgProxy::~PgProxy()
{
    thread.quit();
    thread.wait();
}

// Changes only the host and port of a copy, so the other settings stay as the caller gave them.
inv::ConnectionSpec PgProxy::through(inv::ConnectionSpec spec) const
{
    spec.pgHost = QStringLiteral("127.0.0.1");
    spec.pgPort = port;
    return spec;
}

void PgProxy::cutAtNextCommit(Cut cut, bool refuseAfterwards)
{
    // Stored before the cut is armed, so a worker that takes the cut also sees this setting.
    refuseAfterCut.storeRelease(refuseAfterwards ? 1 : 0);
    pendingCut.storeRelease(cut);
}
