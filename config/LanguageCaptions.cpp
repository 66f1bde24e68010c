/*
 * Sets the editor's captions and some list items to one language from StringTable. Three tables
 * pair a control name with a string number. buildLanguageTargets adds a Label control for each
 * name not yet present, so btnLanguageClick finds every control as it walks the tables in order
 * and relabels three lists between them. One string number may serve several controls, as 35 does
 * for fUSE_ZONE and CENTRALKA_ON.
 */
#include "config/EditorModel.h"

#include <array>
#include <utility>

namespace {

// Controls whose caption the language switch sets, with their pair of the string table, in the order in
// which the switch sets them. The list items of three lists are handled beside this table; a relabelled list
// keeps its selection, as the entries keep their places.
using Target = std::pair<const char*, int>;
// clang-format off
constexpr std::array toolbarAndInputs{
    Target{"ToolButton1", 5}, Target{"ToolButton2", 6}, Target{"ToolButton4", 7}, Target{"ToolButton8", 8},
    Target{"ToolButton9", 9}, Target{"ToolButton11", 10}, Target{"GroupBox1", 11},
    Target{"lblInput[1]", 12}, Target{"lblInput[2]", 13}, Target{"lblInput[3]", 14}, Target{"lblInput[4]", 15},
    Target{"lblInput[5]", 16}, Target{"lblInput[6]", 17}, Target{"lblInput[7]", 18}, Target{"lblInput[8]", 19},
    Target{"lblInput[9]", 20}, Target{"lblInput[10]", 21},
    Target{"lblDeafTime", 22}, Target{"lblAcReturn", 25}, Target{"gbSysParams", 26}, Target{"lblPwd", 27},
    Target{"lblEvtCnt", 28}, Target{"lblEvtCntReset", 29}, Target{"lblTestPeriod", 30},
    Target{"lblTestPeriodHr", 24}, Target{"lblEconoMode", 31}, Target{"lblSMSRetry", 32},
    Target{"lblClipTime", 33}, Target{"lblObjectNumber", 34},
    Target{"fUSE_ZONE", 35}, Target{"fKRN40Q", 36}, Target{"fTEST_ON_CLIP", 37}, Target{"fENABLE_CONTROL_SMS", 38},
};
constexpr std::array pages{
    Target{"TabBase", 39}, Target{"lblReturn", 47}, Target{"lblCLIPSMSPhone", 48}, Target{"fUSE_SMS_PHONE", 49},
    Target{"TabPriv", 40}, Target{"lblR1", 53}, Target{"lblR2", 54}, Target{"lblR3", 55},
    Target{"tel1", 50}, Target{"tel2", 51}, Target{"tel3", 52}, Target{"lblPrivAlarm", 56},
    Target{"lblPrivReturn", 57},
    Target{"TabControlUnit", 41}, Target{"CENTRALKA_ON", 35}, Target{"ZONE1", 61},
    Target{"lblInput1Blocking", 62}, Target{"DELAY", 63}, Target{"lblInput2delay", 64}, Target{"lblArmTime", 65},
    Target{"BELL", 66}, Target{"lblBellTime", 67}, Target{"lblBellInputs", 11}, Target{"fARM_SIGNAL", 68},
};
constexpr std::array closing{
    Target{"OUTPUTS", 69}, Target{"tabDescription", 42}, Target{"lblConfigDescription", 70},
    Target{"settingsWindow", 7}, Target{"btnSAve", 6}, Target{"btnCancel", 1},
};
// clang-format on

template <typename Targets> void forEachTarget(const Targets& targets, auto&& action) {
    // Each name is passed on as a QLatin1String view, together with its string number.
    for (const auto& [name, pair] : targets)
        action(QLatin1String(name), pair);
}

} // namespace

void EditorModel::buildLanguageTargets() {
    const auto ensure = [this](const QString& name, int) {
        // Existing controls keep their kind and only missing names become labels, so a second call
        // adds nothing.
        if (!controls.contains(name))
            add(name, ControlKind::Label);
    };
    forEachTarget(toolbarAndInputs, ensure);
    forEachTarget(pages, ensure);
    forEachTarget(closing, ensure);
}

void EditorModel::btnLanguageClick(Language language) {
    const auto caption = [&](const QString& name, int pair) {
        setLabel(name, StringTable::text(pair, language));
    };
    const auto relabel = [&](const char* list, std::initializer_list<std::pair<int, int>> itemPairs) {
        // This is a copy of the current items. Only the listed positions change, and each listed
        // position must already exist in the list.
        QStringList items = control(QLatin1String(list)).items;
        for (const auto& [item, pair] : itemPairs)
            items[item] = StringTable::text(pair, language);
        setItems(QLatin1String(list), items);
    };
    forEachTarget(toolbarAndInputs, caption);
    // Item 0 of fECONO_MODE takes string 3 and item 1 takes string 2. fCLIP_TIME's items 0 to 2
    // take strings 43 to 45.
    relabel("fECONO_MODE", {{0, 3}, {1, 2}});
    relabel("fCLIP_TIME", {{0, 43}, {1, 44}, {2, 45}});
    forEachTarget(pages, caption);
    // Only the first item of fBELL_TIME is translated; the rest stay as they are.
    relabel("fBELL_TIME", {{0, 85}});
    forEachTarget(closing, caption);
}
