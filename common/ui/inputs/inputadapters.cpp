// The adapters of the kinds of input, in the order they are tried (a widget
// class before the classes it derives from).

#include "common/ui/inputs/checkboxinput.h"
#include "common/ui/inputs/checklistinput.h"
#include "common/ui/inputs/dateinput.h"
#include "common/ui/inputs/gridinput.h"
#include "common/ui/inputs/inputadapter.h"
#include "common/ui/inputs/listinput.h"
#include "common/ui/inputs/memoinput.h"
#include "common/ui/inputs/numberinput.h"
#include "common/ui/inputs/radiogroupinput.h"
#include "common/ui/inputs/textinput.h"

namespace rbi::ui {

// The adapters are function-local statics, built once on the first call, so the returned list and
// its pointers stay valid for the rest of the program. The order matters because inputAdapterFor()
// stops at the first adapter whose handles() accepts the widget.
const QList<const InputAdapter *> &inputAdapters()
{
    static const GridInput grid;
    static const RadioGroupInput radioGroup;
    static const CheckListInput checkList;
    static const ListInput list;
    static const DateInput date;
    static const MemoInput memo;
    static const TextInput text;
    static const CheckBoxInput checkBox;
    static const NumberInput number;
    static const QList<const InputAdapter *> adapters{&grid, &radioGroup, &checkList, &list,  &date,
                                                      &memo, &text,       &checkBox,  &number};
    return adapters;
}

// A null widget, or one that no adapter accepts, yields nullptr. Otherwise the result is the
// earliest adapter in list order that accepts it.
const InputAdapter *inputAdapterFor(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    for (const InputAdapter *adapter : inputAdapters())
        if (adapter->handles(widget))
            return adapter;
    return nullptr;
}

} // namespace rbi::ui
