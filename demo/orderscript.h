// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class OrderWindow;

/// Enters an order key by key, as a trader does, and takes pictures on the way.
class OrderScript
{
public:
    /// The pictures are <folder>/<prefix><what they show>.png.
    OrderScript(OrderWindow *window, const QString &folder, const QString &prefix);

    /// Runs the whole script. False, with the reason in errorText(), if the reference data does not
    /// allow it or a picture cannot be written.
    bool run();

    /// Lists a statements server ("ftp://user:password@host:port/folder"), downloads the first
    /// statement into the pictures' folder, and takes a picture of each.
    bool fetchStatement(const QUrl &server);

    /// The form's values before and after the script.
    QJsonObject result() const { return m_result; }
    QStringList pictures() const { return m_pictures; }
    QString errorText() const { return m_error; }

private:
    bool enterOrder(const QString &securityType, const QString &picture);
    bool showTypeAhead();
    bool showErrors();
    bool chooseBoard(const QString &securityType);
    void fillIn(const char *control, const QString &text);
    bool fail(const QString &reason);
    bool takePicture(const QString &name, QWidget *window = nullptr);

    OrderWindow *m_window;
    QString m_folder;
    QString m_prefix;
    QJsonObject m_result;
    QStringList m_pictures;
    QString m_error;
};
