; The installer's own texts, in the languages of its pages.

LangString AskingProgramToQuit ${LANG_ENGLISH} "Asking Tavimora to quit..."
LangString AskingProgramToQuit ${LANG_SIMPCHINESE} "正在请 Tavimora 退出……"

LangString ProgramStillRunning ${LANG_ENGLISH} \
  "Tavimora is still running and did not quit when asked. Quit it with the exit command on its full panel, then click Retry. Cancel stops here and changes nothing."
LangString ProgramStillRunning ${LANG_SIMPCHINESE} \
  "Tavimora 仍在运行，请求退出后没有退出。请在完整面板上点击“完全退出”，然后点击“重试”。点击“取消”则在此停止，不做任何更改。"

LangString UninstallKeepsSettings ${LANG_ENGLISH} \
  "Tavimora will be removed from the folder below. Your settings stay, so if you install it again it starts with your filter level."
LangString UninstallKeepsSettings ${LANG_SIMPCHINESE} \
  "将从以下文件夹中删除 Tavimora。您的设置会保留，重新安装后仍使用您的滤镜强度。"
