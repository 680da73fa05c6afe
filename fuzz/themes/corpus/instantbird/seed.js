{
    "smileys": [
        {
            "filename": "a.png",
            "textCodes": [
                ":)",
                ":-)",
                "<b>&amp;"
            ]
        },
        {
            "filename": "b.gif",
            "hidden": true,
            "textCodes": [
                ";)",
                "\\\\o/",
                "#x",
                "[y]",
                "!z"
            ]
        },
        {
            "filename": "c d.png",
            "textCodes": [
                ":D"
            ]
        },
        {
            "filename": "a.png",
            "textCodes": [
                ":P"
            ]
        }
    ]
}
