#pragma once
// A small PostgreSQL proxy for tests of lost connections: it passes a
// connection's bytes both ways between a TCP port on 127.0.0.1 and the test
// server, and on request cuts a connection at its next COMMIT, either
// before the server sees it or after the server has answered it (the
// answer never reaches the program). It runs on a thread of its own.
//
//   PgProxy proxy(server);                       // the INVENTORY_TEST_PG text
//   inv::Db db = inv::Db::open(proxy.through(spec));
//   proxy.cutAtNextCommit(PgProxy::AnswerLost);
//   runInTransaction(db, [&] { ... });           // committed, the answer lost

#include "platform/db/db.h"

#include <QAtomicInt>
#include <QThread>

class PgProxy {
public:
    enum Cut {
        Nothing,
        CommitLost,  // the COMMIT never reaches the server
        AnswerLost,  // the server commits; its answer never comes back
        CommitHeld,  // the COMMIT never reaches the server, whose session
                     // stays open (its transaction in progress) while the
                     // proxy lives
    };

    explicit PgProxy(const QString &serverSettings);
    ~PgProxy();
    PgProxy(const PgProxy &) = delete;
    PgProxy &operator=(const PgProxy &) = delete;

    // `spec` with its host and port replaced by the proxy's.
    inv::ConnectionSpec through(inv::ConnectionSpec spec) const;

    // Cuts the connection that sends the next COMMIT; with
    // `refuseAfterwards` every later connection is refused at once.
    void cutAtNextCommit(Cut cut, bool refuseAfterwards = false);
    bool cutDone() const { return cutsDone.loadAcquire() > 0; }

private:
    friend class PgProxyWorker;
    QString serverSocketPath;  // the server's Unix socket
    QString serverHost;        // or its TCP host and port
    int serverPort = 5432;
    int port = 0;
    QAtomicInt pendingCut{Nothing};
    QAtomicInt refusing{0};
    QAtomicInt refuseAfterCut{0};
    QAtomicInt cutsDone{0};
    QThread thread;
};
