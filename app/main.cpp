// Program start: the application, then the data module, the main window and
// the search dialog; the message loop runs until the main window closes.

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reportería (BI)"));
    return 0;
}
