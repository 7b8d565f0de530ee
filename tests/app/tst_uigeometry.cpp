// The scripts' layout reader (scripts/lib/ui-geometry.sh, awk) against the tests' own
// (common/UiGeometry.h, QXmlStreamReader): for every widget of every window's layout, both give
// the same rectangle, or neither gives one to a widget that a layout places at run time, so a
// script clicks and crops where the tests click.

#include "common/UiGeometry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The answer of one shell run. The exit code starts at -1, so a run that gave no result can't pass
// for a success, which is 0.
struct TScriptAnswer {
    int exitCode = -1;
    QString out;
};

// Sources the script library in a fresh shell and calls its ui_rect. The layout and the widget
// follow the command text as $0 and $1, so the shell never parses them as code and a name with a
// blank in it stays one argument.
TScriptAnswer ScriptRect(const QString& layout, const QString& widget)
{
    QProcess shell;
    // The sourced script and the layouts such as ui/MainUnit.ui are given relative to the source
    // folder.
    shell.setWorkingDirectory(QStringLiteral(VOPRA_SOURCE_DIR));
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral(". scripts/lib/ui-geometry.sh && ui_rect \"$0\" \"$1\""), layout, widget});
    if (!shell.waitForFinished(10000))
        return {};
    // Trimming takes off the line end, so the output compares equal to four plain numbers such as
    // "8 16 75 25".
    return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()).trimmed()};
}

// Collects the names in document order at every depth, the window's own among them. A file that
// can't be opened gives an empty list, and a parse error ends the loop with the names read so far.
QStringList WidgetNames(const QString& layout)
{
    QFile file(layout);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"widget")
            names << xml.attributes().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

class TestUiGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothReadersAgreeOnEveryWidget_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("widget");
        const QDir ui(QStringLiteral(VOPRA_SOURCE_DIR "/ui"));
        const QStringList layouts = ui.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
        // A wrong source folder would otherwise leave no rows, and nothing would be compared.
        QVERIFY(layouts.size() >= 3);
        for (const QString& layout : layouts) {
            const QStringList widgets = WidgetNames(ui.filePath(layout));
            // The window is itself a widget element, so a layout with at least one control gives
            // two names or more.
            QVERIFY2(widgets.size() > 1, qPrintable(layout));
            for (const QString& widget : widgets)
                QTest::addRow("%s %s", qPrintable(layout), qPrintable(widget)) << ("ui/" + layout) << widget;
        }
    }
    void bothReadersAgreeOnEveryWidget()
    {
        QFETCH(QString, layout);
        QFETCH(QString, widget);
        // This reader gets the full path, while the script gets the relative one and resolves it
        // from its working directory.
        const QRect rect = UiControlRect(QStringLiteral(VOPRA_SOURCE_DIR "/") + layout, widget);
        const TScriptAnswer script = ScriptRect(layout, widget);
        if (rect.isNull()) {
            // Placed by a layout at run time: neither reader gives it a place.
            QVERIFY(script.exitCode != 0);
            QCOMPARE(script.out, QString());
            return;
        }
        // The exit code is compared first, so a script that failed shows as such and not as a
        // wrong rectangle.
        QCOMPARE(script.exitCode, 0);
        QCOMPARE(
            script.out,
            QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    }

    void aMissingWidgetOrFileFails_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("widget");
        QTest::newRow("no such widget") << "ui/MainUnit.ui"
                                        << "NoSuchWidget";
        // MainUnit.ui has names such as Edit1, so a reader that matched only the start of a name
        // would answer here.
        QTest::newRow("a name that only starts like one") << "ui/MainUnit.ui"
                                                          << "Edit";
        QTest::newRow("no such file") << "ui/NoSuchUnit.ui"
                                      << "Edit1";
    }
    void aMissingWidgetOrFileFails()
    {
        QFETCH(QString, layout);
        QFETCH(QString, widget);
        const TScriptAnswer script = ScriptRect(layout, widget);
        QVERIFY(script.exitCode != 0);
        QCOMPARE(script.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestUiGeometry)
#include "tst_uigeometry.moc"
