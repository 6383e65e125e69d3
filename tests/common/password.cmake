velqor_add_test(test_common_password SOURCES password/PasswordTest.cpp DEPENDS common)
