#pragma once
// Tfdiashabilesmes: the business days of each month ("Días Habiles por
// mes"). A grid over `dias_habiles_mes` where only the days are edited; the
// twelve months are created outside the program, so adding or deleting a
// month is refused. Each edited row is written when it is posted (with the
// record navigator or by moving to another row), only as it was read: a
// month another user changed meanwhile is not overwritten (the user is told
// and the months are read again).

#include "common/ui/childwindow.h"
#include "common/ui/windowidentity.h"

#include <memory>

namespace rbi::data {
class DataSet;
}
namespace rbi::ui {
class DataGrid;
}

namespace rbi {

class Tfdiashabilesmes : public ui::ChildWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();

    // Opens the months (FormCreate); database errors propagate.
    explicit Tfdiashabilesmes(QWidget *parent = nullptr);
    ~Tfdiashabilesmes() override;

    // qrydias: "select *" / "from dias_habiles_mes" / "order by mes" on the
    // OLE DB connection, written back to dias_habiles_mes by `mes`.
    data::DataSet *qrydias() const;
    ui::DataGrid *dbgrd1() const; // "Mes" (read-only, grey) and "Días"

    void FormCreate();

    // Room for the twelve months.
    QSize sizeHint() const override;

protected:
    // Binds the main window's record navigator to the months.
    void onActivate() override;
    // A changed month not yet saved is saved, abandoned or kept as the user
    // answers "¿Desea guardar los cambios?".
    bool queryClose() override;
    // Unbinds it.
    void onClose() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
