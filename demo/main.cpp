// SPDX-License-Identifier: BSD-3-Clause
#include "databasefile.h"
#include "orderscript.h"
#include "orderwindow.h"
#include "valuesjson.h"

#include <embeddedhost/embeddedhost.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QUrl>

#include <cstdio>

namespace {

struct Options
{
    bool headless = false;
    bool dark = false;
    bool rightToLeft = false;
    QString database;
    QString valuesFile;
    int securities = 0;
    QUrl statements;
    QString pictureFolder;
    QString picturePrefix;
};

int fail(const QString &reason)
{
    std::fprintf(stderr, "formkit-demo: %s\n", qPrintable(reason));
    return 1;
}

Options parse(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "An order-entry form over a reference database. Without a display, or with "
                "--headless, it enters an order by itself, prints the form's values before and "
                "after as JSON, writes pictures and ends."));
    parser.addHelpOption();
    parser.addOptions({
        {"headless", "Run the scripted order without a display."},
        {"database", "Use this reference database (SQLite).", "file"},
        {"securities", "Use a database of that many invented securities.", "number"},
        {"values", "Fill the form from a JSON object of names and values.", "file"},
        {"statements", "Let the scripted order fetch a statement from this FTP server, too.",
         "ftp://user:password@host:port/folder"},
        {"pictures", "Folder for the pictures of the scripted order.", "folder"},
        {"picture-prefix", "Begins the names of the pictures.", "prefix"},
        {"dark", "Use a dark palette."},
        {"rtl", "Lay the form out from right to left."},
    });
    parser.process(app);
    Options options;
    options.headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    options.dark = parser.isSet("dark");
    options.rightToLeft = parser.isSet("rtl");
    options.database = parser.value("database");
    options.valuesFile = parser.value("values");
    options.securities = parser.value("securities").toInt();
    options.statements = QUrl(parser.value("statements"));
    options.pictureFolder =
        parser.isSet("pictures") ? parser.value("pictures") : QDir::temp().filePath("formkit-demo");
    options.picturePrefix = parser.value("picture-prefix");
    return options;
}

// Fusion draws outlines a little darker than the window, so that they cannot be seen on a dark one.
class DarkStyle : public QProxyStyle
{
public:
    DarkStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool isBox = element == PE_FrameLineEdit || element == PE_IndicatorCheckBox;
        if (!isBox && element != PE_FrameGroupBox && element != PE_IndicatorRadioButton)
            return;
        // The title of a group is above its frame.
        const qreal top = element == PE_FrameGroupBox ? option->fontMetrics.height() + 3 : 0;
        const QRectF outline = QRectF(option->rect).adjusted(0.5, top + 0.5, -0.5, -0.5);
        const qreal radius = element == PE_IndicatorRadioButton ? outline.width() / 2 : 2;
        const bool hasFocus = option->state & State_HasFocus;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(option->palette.color(hasFocus ? QPalette::Highlight : QPalette::Midlight));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(outline, radius, radius);
        painter->restore();
    }
};

void useDarkPalette()
{
    QApplication::setStyle(new DarkStyle);
    QPalette palette(QColor(70, 70, 70), QColor(53, 53, 53));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    palette.setColor(QPalette::AlternateBase, QColor(42, 42, 42));
    palette.setColor(QPalette::Midlight, QColor(130, 130, 130));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::HighlightedText, QPalette::ToolTipText}) {
        palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Disabled, role, Qt::lightGray);
    }
    palette.setColor(QPalette::PlaceholderText, Qt::lightGray);
    QApplication::setPalette(palette);
}

int runScript(OrderWindow *window, const Options &options)
{
    OrderScript script(window, options.pictureFolder, options.picturePrefix);
    if (!script.run() ||
        (!options.statements.isEmpty() && !script.fetchStatement(options.statements)))
        return fail(script.errorText());
    std::fputs(QJsonDocument(script.result()).toJson().constData(), stdout);
    const QStringList pictures = script.pictures();
    for (const QString &picture : pictures)
        std::printf("Picture: %s\n", qPrintable(picture));
    return 0;
}

// Drops what the offscreen platform warns of each pop-up.
void passUsefulMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support ")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Reads this option itself: Qt chooses the platform before the other options are read.
void chooseHeadless(int argc, char **argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || qstrcmp(argv[i], "--headless") == 0;
#ifdef Q_OS_LINUX
    headless = headless || (qEnvironmentVariableIsEmpty("DISPLAY") &&
                            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
#endif
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char **argv)
{
    chooseHeadless(argc, argv);
    QApplication app(argc, argv);
    const Options options = parse(app);
    if (options.headless)
        qInstallMessageHandler(passUsefulMessages);
    if (options.dark)
        useDarkPalette();
    if (options.rightToLeft)
        QApplication::setLayoutDirection(Qt::RightToLeft);

    QString error;
    QString database = options.database.isEmpty() ? DatabaseFile::sample() : options.database;
    if (options.securities > 0)
        database = DatabaseFile::generated(options.securities, &error);
    const Values values =
        options.valuesFile.isEmpty() ? Values() : ValuesJson::read(options.valuesFile, &error);
    if (!error.isEmpty())
        return fail(error);

    EmbeddedHost host;
    ICore::install(&host);
    if (options.headless && !host.loadNow(database))
        return fail(host.errorText());
    OrderWindow window(&host);
    if (!options.headless)
        host.load(database);
    window.fill(values);
    if (options.headless)
        return runScript(&window, options);
    window.show();
    return QApplication::exec();
}
