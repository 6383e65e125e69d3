velqor_add_test(test_common_translation
  SOURCES translation/TranslateTest.cpp translation/LanguageFileTest.cpp
          translation/UserTranslationTest.cpp
          ../log/messages/MessageTestSupport.cpp ../log/messages/PtySupport.cpp
  DEPENDS common log calendar platform_sys util)
