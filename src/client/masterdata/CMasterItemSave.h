#pragma once

#include <QHash>
#include <QString>

#include <optional>

class QObject;

// What a sheet hands to a save: the mode, the key of the edited row and the controls that carry
// the form's fields (the builders read them through CControlValue, so plain objects serve too).
struct CMasterItemSave
{
    bool isNew = true;
    qint64 id = 0;                      // the edited row; ignored for a new one
    QHash<QString, QObject *> controls; // field name -> bound control
    std::optional<QByteArray> picture;  // a picture chosen and not yet stored
};
