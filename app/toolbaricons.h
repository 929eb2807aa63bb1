#pragma once
// The tool-bar pictures, drawn rather than shipped so they stay sharp at any
// scale. Keys are the tool-bar button keys.

#include <QIcon>
#include <QString>

QIcon toolbarIcon(const QString &key);
