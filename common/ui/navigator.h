#pragma once
// Navigator: the record navigator `gbl_Toolbar` of the main window's tool
// bar. Ten buttons act on the bound data set: first, prior, next, last,
// insert, delete (after asking), edit, post, cancel, refresh. Their enabled
// state follows the data set (inactive: all off; browsing: moves as the
// position allows, post/cancel off; editing: post/cancel on, insert/edit off).
// Errors raised by the data set are shown in the standard error box. Before
// a button acts, a value typed in an open cell editor of a grid showing the
// data set is stored (or, for cancel, abandoned).
//
// The planning windows bind it to their data set when they become active and
// unbind it (nullptr) when they close; rbi::navegador() is the main window's.

#include <QPointer>
#include <QWidget>

class QAction;
class QToolButton;

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

class Navigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    void setDataSet(rbi::data::DataSet *dataSet);
    rbi::data::DataSet *dataSet() const;

    QAction *action(Button button) const;
    QToolButton *button(Button button) const;
    // Runs the button's operation on the bound data set, as a click does.
    void press(Button button);

    // The text asked before deleting (answered Yes deletes).
    static QString deleteQuestion();

signals:
    void pressed(int button);

private:
    void updateButtons();
    QPointer<rbi::data::DataSet> m_dataSet;
    QList<QAction *> m_actions;
    QList<QToolButton *> m_buttons;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace rbi::ui

namespace rbi {
// The main window's record navigator. Before the main window exists (tests),
// a hidden navigator stands in for it, so the result is never null.
ui::Navigator *navegador();
// Made the main window's by the main window (nullptr: back to the stand-in).
void setNavegador(ui::Navigator *navigator);
} // namespace rbi
