// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class OrderWindow;

/// Enters an order as a trader would, key by key, and takes pictures on the way.
class OrderScript
{
public:
    /// Pictures go to the folder, as <prefix><what they show>.png.
    OrderScript(OrderWindow *window, const QString &folder, const QString &prefix);

    /// Runs the whole script; false, with the reason in errorText(), when the reference data
    /// does not allow for it or a picture cannot be written.
    bool run();

    /// Lists a statements server ("ftp://user:password@host:port/folder"), downloads the first
    /// statement into the pictures' folder, and pictures both.
    bool fetchStatement(const QUrl &server);

    /// The form's values before and after.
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
