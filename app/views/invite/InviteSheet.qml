import QtQuick
import QtQuick.Layouts
import Quillo

// The sheet in which staff create an invitation code: the form, then the code with its
// ready-to-send message. Its controller belongs to the workspace.
Sheet {
    id: sheet

    required property InviteController controller

    title: controller.hasInvite ? "Invito pronto" : "Invita un cliente"
    contentWidth: 480
    contentHeight: controller.hasInvite ? result.implicitHeight : form.implicitHeight
    defaultEnabled: controller.hasInvite || (controller.canCreate && !controller.isWorking)
    onDefaultAction: controller.hasInvite ? sheet.close() : controller.create()

    // The keyboard goes to what the sheet shows: the form, or the result once it is made.
    function focusContent() {
        if (controller.hasInvite)
            result.focusDefault()
        else
            form.focusFirstField()
    }

    onAboutToShow: controller.present()
    onOpened: focusContent()
    onClosed: controller.dismissed()

    Connections {
        target: sheet.controller
        function onInviteChanged() {
            if (sheet.opened)
                sheet.focusContent()
        }
    }

    Item {
        anchors.fill: parent

        InviteForm {
            id: form
            anchors.fill: parent
            visible: !sheet.controller.hasInvite
            controller: sheet.controller
            onCancel: sheet.close()
        }
        InviteResultView {
            id: result
            anchors.fill: parent
            visible: sheet.controller.hasInvite
            controller: sheet.controller
            onDone: sheet.close()
        }
    }
}
