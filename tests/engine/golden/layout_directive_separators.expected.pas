unit DirectiveSeparators;

interface

const
  V: Integer =
    {$IFDEF CPU32} 1 {$ELSE} 2 {$ENDIF};

function F: Integer;

implementation

function F: Integer;
begin
  X := 1
    {$IFDEF Y} + 1 {$ENDIF};
  Z := 3;
end;

end.
