# Run as a script: fails when one of FILES includes a Qt Widgets or Qt GUI
# header. The widget-free core must build and run without a display.
foreach(f ${FILES})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets|QtGui|QWidget|QApplication|QGuiApplication|QClipboard|QDialog|QMessageBox|QFileDialog|QMainWindow)")
  if(hits)
    message(FATAL_ERROR "${f} belongs to the widget-free core but includes: ${hits}")
  endif()
endforeach()
