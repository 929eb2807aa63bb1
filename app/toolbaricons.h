#pragma once
// The tool-bar pictures, drawn rather than shipped so they stay sharp at any
// scale. Keys are the tool-bar button keys, and "Search" for the pick
// lists' search button.

#include <QIcon>
#include <QString>

QIcon toolbarIcon(const QString &key);

// The window icons the main window gives the document lists: image 1 the
// receiving list, 2 the withdrawal list, 3 the return list; no icon else.
QIcon imageListIcon(int image);
