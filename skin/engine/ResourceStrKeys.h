#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The texts of the skinned interface as the string table holds them by
// default, one line per text: the key, "=" and the text. The first 131 lines
// are the table's own; the lines after them are texts the dialogs had shown
// without a key.
inline constexpr const char* kDefaultResLines[] = {
    "MI_MINCAPTION=Mi&nimize",
    "MI_MAXCAPTION=Ma&ximize",
    "MI_CLOSECAPTION=&Close",
    "MI_RESTORECAPTION=&Restore",
    "MI_MINTOTRAYCAPTION=Minimize to &Tray",
    "MI_ROLLUPCAPTION=Ro&llUp",
    "MINBUTTON_HINT=Minimize",
    "MAXBUTTON_HINT=Maximize",
    "CLOSEBUTTON_HINT=Close",
    "TRAYBUTTON_HINT=Minimize to Tray",
    "ROLLUPBUTTON_HINT=Roll Up",
    "MENUBUTTON_HINT=System menu",
    "RESTORE_HINT=Restore",
    "EDIT_UNDO=Undo",
    "EDIT_COPY=Copy",
    "EDIT_CUT=Cut",
    "EDIT_PASTE=Paste",
    "EDIT_DELETE=Delete",
    "EDIT_SELECTALL=Select All",
    "MSG_BTN_YES=&Yes",
    "MSG_BTN_NO=&No",
    "MSG_BTN_OK=OK",
    "MSG_BTN_CANCEL=Cancel",
    "MSG_BTN_ABORT=&Abort",
    "MSG_BTN_RETRY=&Retry",
    "MSG_BTN_IGNORE=&Ignore",
    "MSG_BTN_ALL=&All",
    "MSG_BTN_NOTOALL=N&oToAll",
    "MSG_BTN_YESTOALL=&YesToAll",
    "MSG_BTN_HELP=&Help",
    "MSG_BTN_OPEN=&Open",
    "MSG_BTN_SAVE=&Save",
    "MSG_BTN_CLOSE=Close",
    "MSG_BTN_BACK_HINT=Go To Last Folder Visited",
    "MSG_BTN_UP_HINT=Up One Level",
    "MSG_BTN_NEWFOLDER_HINT=Create New Folder",
    "MSG_BTN_VIEWMENU_HINT=View Menu",
    "MSG_BTN_STRETCH_HINT=Stretch Picture",
    "MSG_FILENAME=File name:",
    "MSG_FILETYPE=File type:",
    "MSG_NEWFOLDER=New Folder",
    "MSG_LV_DETAILS=Details",
    "MSG_LV_ICON=Large icons",
    "MSG_LV_SMALLICON=Small icons",
    "MSG_LV_LIST=List",
    "MSG_PREVIEWSKIN=Preview",
    "MSG_PREVIEWBUTTON=Button",
    "MSG_OVERWRITE=Do you want to overwrite old file?",
    "MSG_CAP_WARNING=Warning",
    "MSG_CAP_ERROR=Error",
    "MSG_CAP_INFORMATION=Information",
    "MSG_CAP_CONFIRM=Confirm",
    "MSG_CAP_SHOWFLAG=Do not display this message again",
    "CALC_CAP=Calculator",
    "ERROR=Error",
    "COLORGRID_CAP=Basic colors",
    "CUSTOMCOLORGRID_CAP=Custom colors",
    "ADDCUSTOMCOLORBUTTON_CAP=Add to Custom Colors",
    "FONTDLG_COLOR=Color:",
    "FONTDLG_NAME=Name:",
    "FONTDLG_SIZE=Size:",
    "FONTDLG_HEIGHT=Height:",
    "FONTDLG_EXAMPLE=Example:",
    "FONTDLG_STYLE=Style:",
    "FONTDLG_SCRIPT=Script:",
    "DB_DELETE_QUESTION=Delete record?",
    "DB_MULTIPLEDELETE_QUESTION=Delete all selected records?",
    "NODISKINDRIVE=There is no disk in Drive or Drive is not ready",
    "NOVALIDDRIVEID=Not a valid Drive ID",
    "FLV_NAME=Name",
    "FLV_SIZE=Size",
    "FLV_TYPE=Type",
    "FLV_LOOKIN=Look in: ",
    "FLV_MODIFIED=Modified",
    "FLV_ATTRIBUTES=Attributes",
    "FLV_DISKSIZE=Disk Size",
    "FLV_FREESPACE=Free Space",
    "PRNDLG_NAME=Name:",
    "PRNDLG_PRINTER=Printer",
    "PRNDLG_PROPERTIES=Properties...",
    "PRNDLG_TYPE=Type:",
    "PRNDLG_STATUS=Status:",
    "PRNDLG_WHERE=Where:",
    "PRNDLG_COMMENT=Comment:",
    "PRNDLG_PRINTRANGE=Print range",
    "PRNDLG_COPIES=Copies",
    "PRNDLG_NUMCOPIES=Number of copies:",
    "PRNDLG_COLLATE=Collate",
    "PRNDLG_ALL=All",
    "PRNDLG_PAGES=Pages",
    "PRNDLG_SELECTION=Selection",
    "PRNDLG_PRINTTOFILE=Print to file",
    "PRNDLG_FROM=from:",
    "PRNDLG_TO=to:",
    "PRNDLG_ORIENTATION=Orientation",
    "PRNDLG_PAPER=Paper",
    "PRNDLG_PORTRAIT=Portrait",
    "PRNDLG_LANDSCAPE=Landscape",
    "PRNDLG_SOURCE=Source:",
    "PRNDLG_SIZE=Size:",
    "PRNDLG_MARGINS=Margins (millimeters)",
    "PRNDLG_MARGINS_INCHES=Margins (inches)",
    "PRNDLG_LEFT=Left:",
    "PRNDLG_RIGHT=Right:",
    "PRNDLG_TOP=Top:",
    "PRNDLG_BOTTOM=Bottom:",
    "PRNDLG_WARNING=There are no printers in your system!",
    "FIND_NEXT=Find next",
    "FIND_WHAT=Find what:",
    "FIND_DIRECTION=Direction",
    "FIND_DIRECTIONUP=Up",
    "FIND_DIRECTIONDOWN=Down",
    "FIND_MATCH_CASE=Match case",
    "FIND_MATCH_WHOLE_WORD_ONLY=Match whole word only",
    "FIND_REPLACE_WITH=Replace with:",
    "FIND_REPLACE=Replace",
    "FIND_REPLACE_All=Replace All",
    "FIND_REPLACE_CLOSE=Close",
    "MORECOLORS=More colors...",
    "AUTOCOLOR=Automatic",
    "CUSTOMCOLOR=Custom...",
    "DBNAV_FIRST=FIRST",
    "DBNAV_PRIOR=PRIOR",
    "DBNAV_NEXT=NEXT",
    "DBNAV_LAST=LAST",
    "DBNAV_INSERT=INSERT",
    "DBNAV_DELETE=DELETE",
    "DBNAV_EDIT=EDIT",
    "DBNAV_POST=POST",
    "DBNAV_CANCEL=CANCEL",
    "DBNAV_REFRESH=REFRESH",
    "MSG_FILENOTFOUND=File not found. Check the name and try again.",
    "MSG_NOTAFILE=This is a pipe, socket or device, not a file that can be opened.",
    "MSG_PLACES=Places",
    "MSG_COMPUTER=Computer",
    "MSG_HOME=Home",
    "MSG_FILESYSTEM=File System",
    "MSG_MI_OPEN=Open",
    "MSG_MI_RENAME=Rename",
    "MSG_MI_REFRESH=Refresh",
    "MSG_MI_TRASH=Move to Trash",
    "MSG_TYPE_FOLDER=Folder",
    "MSG_TYPE_FILE=File",
    "MSG_TYPE_EXTFILE=%s file",
    "MSG_TYPE_LANG=",
    "MSG_NOPREVIEW=no preview",
    "MSG_CANNOTPREVIEW=cannot preview",
    "MSG_RENAMEFAILED=Rename to %s failed: %s",
    "MSG_NEWFOLDERFAILED=Cannot create folder \"%s\": %s",
    "MSG_TRASHFAILED=Cannot move \"%s\" to the trash: %s",
    "MSG_FOLDERNOTFOUND=Folder not found. Check the path and try again.",
    "MSG_ACCESSDENIED=Access denied.",
    // The system's reasons of a refused change: "%s" is the system's text.
    "MSG_ERR_EXISTS=%s",
    "MSG_ERR_NOTFOUND=%s",
    "MSG_ERR_ACCESS=%s",
    "MSG_ERR_READONLY=%s",
    "MSG_ERR_NOSPACE=%s",
    "MSG_ERR_BADNAME=%s",
    "MSG_ERR_NAMETOOLONG=%s",
    "MSG_ERR_BUSY=%s",
    "MSG_ERR_IO=%s",
    // The shell views' menu and sizes, and a trash folder that is a link
    // (never followed).
    "MSG_MI_VIEW=View",
    "MSG_MI_SORTBY=Sort by",
    "MSG_SIZE_BYTE=%s byte",
    "MSG_SIZE_BYTES=%s bytes",
    "MSG_ERR_TRASHLINK=The trash folder is a symbolic link (%s)",
    "MSG_ERR_DISCONNECTED=%s",
    "MSG_ERR_TOOMANYFILES=%s",
    "MSG_ERR_LINKLOOP=%s",
    // A mount that stopped answering: "%s" is its name.
    "MSG_NOTANSWERING=%s (not answering)",
    // More of the system's reasons, and any other errno value's.
    "MSG_ERR_NOTSUPPORTED=%s",
    "MSG_ERR_CROSSDEVICE=%s",
    "MSG_ERR_NOMEMORY=%s",
    "MSG_ERR_TIMEDOUT=%s",
    "MSG_ERR_UNREACHABLE=%s",
    "MSG_ERR_TOOLARGE=%s",
    "MSG_ERR_SYSTEM=%s",
    // A folder or file where the file system does not answer.
    "MSG_FOLDERNOTANSWERING=The folder does not answer: the disk or network place holding it does not "
    "respond. Try again later.",
    "MSG_FILENOTANSWERING=The file does not answer: the disk or network place holding it does not respond. "
    "Try again later.",
    // A folder still being read: "%s" is the number of items found so far.
    "MSG_READING=Reading... %s items so far",
    // A path the user gave being looked at, past the window's slice.
    "MSG_LOOKING=Reading...",
};

// A key of the string table, checked against the default table when the
// program is compiled: a text the program shows always has a default line,
// so a table that carries every default key carries every text the program
// can show. A key made from nothing names no text (a menu's separator).
class TResKey {
public:
    constexpr TResKey() = default;
    constexpr TResKey(std::nullptr_t) {}
    consteval TResKey(const char* Key) : FKey(Key) {
        if (!IsDefaultKey(Key)) throw "not a key of the default string table";
    }

    constexpr const char* Name() const { return FKey; }
    constexpr explicit operator bool() const { return FKey != nullptr; }
    // The key's text in the default table.
    std::string DefaultText() const;

    // The key of a default line: the part before its first "=".
    static constexpr std::string_view KeyOf(std::string_view Line) { return Line.substr(0, Line.find('=')); }
    // A line's length and the "=" after the key are looked at before its
    // characters: a table of many keys checked in one constant expression
    // stays within clang's evaluation step limit.
    static constexpr bool IsDefaultKey(std::string_view Key) {
        for (std::string_view line : kDefaultResLines)
            if (line.size() > Key.size() && line[Key.size()] == '=' && line.starts_with(Key) &&
                Key.find('=') == std::string_view::npos)
                return true;
        return false;
    }

private:
    const char* FKey = nullptr;
};
