// The activation hook of the child windows (the windows that clear their
// fields on activation rely on it): it runs when another child becomes the
// active one, not when the window area reports the same child again, as it
// does when the main window gets the focus back from a search dialog, a
// message box or another program.

#include "common/ui/childwindow.h"
#include "common/ventanas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

class Contadora : public rbi::ui::ChildWindow {
public:
    int activaciones = 0;

protected:
    void onActivate() override { ++activaciones; }
};

} // namespace

class TestActivacion : public QObject {
    Q_OBJECT

private slots:
    void soloAlCambiarDeVentana()
    {
        QMdiArea area;
        rbi::setAreaVentanas(&area);
        area.resize(800, 600);
        area.show();
        auto *a = new Contadora;
        auto *b = new Contadora;
        QMdiSubWindow *marcoA = area.addSubWindow(a);
        QMdiSubWindow *marcoB = area.addSubWindow(b);
        marcoA->show();
        marcoB->show();
        area.setActiveSubWindow(marcoA);
        QCoreApplication::processEvents();
        const int a0 = a->activaciones;
        const int b0 = b->activaciones;
        QVERIFY(a0 >= 1);

        // The same child reported again, with or without a "none" in
        // between (main window deactivated and activated again).
        emit area.subWindowActivated(marcoA);
        emit area.subWindowActivated(nullptr);
        emit area.subWindowActivated(marcoA);
        QCOMPARE(a->activaciones, a0);

        // Switching to another child and back activates each once.
        area.setActiveSubWindow(marcoB);
        QCoreApplication::processEvents();
        QCOMPARE(b->activaciones, b0 + 1);
        area.setActiveSubWindow(marcoA);
        QCoreApplication::processEvents();
        QCOMPARE(a->activaciones, a0 + 1);
        QCOMPARE(b->activaciones, b0 + 1);

        // A modal box opened and closed over the active child.
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        QMessageBox::information(&area, QStringLiteral("Aviso"), QStringLiteral("Texto"));
        QCoreApplication::processEvents();
        QCOMPARE(a->activaciones, a0 + 1);

        // Closing the active child activates the one left.
        marcoA->close();
        QCoreApplication::processEvents();
        QCOMPARE(b->activaciones, b0 + 2);
        rbi::setAreaVentanas(nullptr);
    }
};

QTEST_MAIN(TestActivacion)
#include "tst_activacion.moc"
