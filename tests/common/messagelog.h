#pragma once
// Message boxes answered in a screens' test (testdb.h includes this header
// for the screens' tests).

#include "platform/msgbox.h"

#include <QList>
#include <QStringList>

namespace testdb {

// Records every message box shown while it lives and answers each with
// `answer`.
class MessageLog {
public:
    explicit MessageLog(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageLog();
    QList<inv::ShownMessage> shown;
    QMessageBox::StandardButton answer;
    QStringList texts() const;
};

}  // namespace testdb
