/*
 * Installs a message interceptor for the object's lifetime. The destructor clears it, because the
 * callback holds `this`; it does not bring back an earlier interceptor.
 */
#include "common/messagelog.h"

namespace testdb {

MessageLog::MessageLog(QMessageBox::StandardButton answer) : answer(answer)
{
    // `answer` is read at each box, so a test can change it between boxes.
    inv::setMessageInterceptor([this](const inv::ShownMessage &m) {
        shown.append(m);
        return this->answer;
    });
}

MessageLog::~MessageLog() { inv::setMessageInterceptor({}); }

QStringList MessageLog::texts() const
{
    QStringList t;
    for (const auto &m : shown)
        t << m.text;
    return t;
}

}  // namespace testdb
